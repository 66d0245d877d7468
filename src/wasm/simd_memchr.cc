// memchr over WebAssembly SIMD, for the module and its tests: emscripten's
// C library looks at a word at a time, and the byte searches of the rules
// (string_view::find and the like) spend a fifth of a long English
// article's time in it. Sixteen bytes a compare; never reads past n.

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

extern "C" void* memchr(const void* s, int c, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(s);
  const auto byte = static_cast<unsigned char>(c);
  const v128_t needle = wasm_i8x16_splat(static_cast<std::int8_t>(byte));
  for (; n >= 16; p += 16, n -= 16) {
    const std::uint32_t found = wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(p), needle));
    if (found != 0) return const_cast<unsigned char*>(p + __builtin_ctz(found));
  }
  for (; n > 0; ++p, --n) {
    if (*p == byte) return const_cast<unsigned char*>(p);
  }
  return nullptr;
}
