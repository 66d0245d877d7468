#include "codec/gbk_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "codec/utf8.h"

namespace quillet {

namespace {

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence that starts at utf8[i], or 0
// when none starts there (stray continuation byte, overlong form, surrogate,
// code point above U+10FFFF, truncated sequence).
// Inlined into the loops that call it once a character.
[[gnu::always_inline]] inline std::size_t Utf8SequenceLength(std::string_view utf8, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(utf8[k]);
  };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80;  // bounds of the second byte
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // overlong below U+0800
    if (b0 == 0xED) high = 0x9F;  // surrogates U+D800..U+DFFF
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // overlong below U+10000
    if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > utf8.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// Whether the eight bytes at p are all ASCII and none is NUL: the test of
// the fast path over plain text, a word at a time.
bool IsPlainAscii8(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const bool has_high = (v & kHighs) != 0;
  const bool has_zero = ((v - kOnes) & ~v & kHighs) != 0;
  return !has_high && !has_zero;
}

// The first offset >= i where fewer than eight bytes are left or the next
// eight are not all ASCII (NUL counts as ASCII here), stepping eight bytes
// at a time.
std::size_t SkipAscii(std::string_view text, std::size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  while (i + 8 <= text.size()) {
    std::uint64_t v;
    std::memcpy(&v, p + i, sizeof v);
    if ((v & 0x8080808080808080ULL) != 0) break;
    i += 8;
  }
  return i;
}

// The first byte from i on that is not in a run of well-formed characters
// of three bytes led by 0xE1 to 0xEF but 0xED (those Utf8SequenceLength
// needs no bounds for: Han text, CJK punctuation); i when none is there.
std::size_t SkipThreeByteCharacters(std::string_view text, std::size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  while (i + 3 <= text.size()) {
    const unsigned char lead = p[i];
    if (lead < 0xE1 || lead > 0xEF || lead == 0xED || (p[i + 1] & 0xC0) != 0x80 ||
        (p[i + 2] & 0xC0) != 0x80) {
      break;
    }
    i += 3;
  }
  return i;
}

#include "codec/gbk_tables.inc"

// The two lookups of the conversions, unpacked from kPairSteps.
struct Tables {
  std::uint16_t pair_to_unicode[128 * 256];  // as kPairSteps, code points
  std::uint16_t unicode_to_gbk[0x10000];     // GBK form; 0: none
};

// Static, so zero until filled and never on the heap.
Tables unpacked;

// Fills unpacked: the pairs' code points by adding up kPairSteps, and the
// GBK form of each character as the inverse of ASCII, the high bytes and
// the pairs (the generator checks that this is what iconv gives). Out of
// line: it runs once, and inlined it would be copied into each conversion.
[[gnu::noinline]] void FillTables() {
  for (std::uint16_t b = 0x01; b < 0x80; ++b) unpacked.unicode_to_gbk[b] = b;
  for (std::uint16_t i = 0; i < 128; ++i) {
    if (const std::uint16_t cp = kHighByteToUnicode[i]) {
      unpacked.unicode_to_gbk[cp] = static_cast<std::uint16_t>(0x80 + i);
    }
  }
  std::uint16_t cp = 0;
  for (std::size_t i = 0; i < std::size(kPairSteps); ++i) {
    if (kPairSteps[i] == 0) continue;
    cp = static_cast<std::uint16_t>(cp + kPairSteps[i]);
    unpacked.pair_to_unicode[i] = cp;
    unpacked.unicode_to_gbk[cp] = static_cast<std::uint16_t>((0x80 + i / 256) << 8 | i % 256);
  }
}

// The tables, filled on the first call (once, whichever thread asks
// first). A conversion asks once, not per character: each call is a
// guarded load.
const Tables& GetTables() {
  static const bool filled = (FillTables(), true);
  (void)filled;
  return unpacked;
}

bool IsDropped(std::uint32_t cp) {
  for (std::size_t i = 0; i + 1 < std::size(kDroppedRanges); i += 2) {
    if (cp >= kDroppedRanges[i] && cp <= kDroppedRanges[i + 1]) return true;
  }
  return false;
}

// Writes the GBK form gbk (one byte below 0x100, else two) at o; returns
// the end of what was written.
char* PutGbk(std::uint16_t gbk, char* o) {
  if (gbk >= 0x100) *o++ = static_cast<char>(gbk >> 8);
  *o++ = static_cast<char>(gbk & 0xFF);
  return o;
}

// The code point of the well-formed sequence of length bytes at p.
std::uint32_t DecodeUtf8(const unsigned char* p, std::size_t length) {
  switch (length) {
    case 2:
      return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3:
      return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    default:
      return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 |
             (p[3] & 0x3Fu);
  }
}

// The code point in runs (first index, count, first code point triples,
// by index) of index, or nullopt when no run holds it.
template <std::size_t kSize>
std::optional<std::uint32_t> FindInRuns(const std::uint32_t (&runs)[kSize],
                                        std::uint32_t index) {
  std::size_t low = 0;  // the runs are searched by their first index
  std::size_t high = kSize / 3;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (runs[middle * 3] <= index) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == 0) return std::nullopt;
  const std::uint32_t* run = &runs[(low - 1) * 3];
  if (index - run[0] >= run[1]) return std::nullopt;
  return run[2] == 0 ? 0 : run[2] + (index - run[0]);
}

// The code point of a GB18030 pair, lead 0x81..0xFE; 0 for none.
std::uint32_t Gb18030Pair(const Tables& t, unsigned char lead, unsigned char trail) {
  const std::uint32_t index = (lead - 0x80u) * 256 + trail;
  if (const std::optional<std::uint32_t> changed = FindInRuns(kGb18030PairChanges, index)) {
    return *changed;
  }
  return t.pair_to_unicode[index];
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

std::optional<std::size_t> Gb18030ToUtf8(std::string_view gb18030, std::string* utf8,
                                          bool* incomplete) {
  const auto* in = reinterpret_cast<const unsigned char*>(gb18030.data());
  const std::size_t size = gb18030.size();
  const auto stop = [&](std::size_t i, bool cut) {
    if (incomplete != nullptr) *incomplete = cut;
    return std::optional<std::size_t>(i);
  };
  const Tables& t = GetTables();
  char buffer[4];
  std::size_t i = 0;
  while (i < size) {
    const unsigned char b = in[i];
    if (b < 0x80) {
      utf8->push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (!InRange(b, 0x81, 0xFE)) return stop(i, false);
    if (i + 1 >= size) return stop(i, true);
    std::uint32_t cp = 0;
    std::size_t length = 2;
    if (InRange(in[i + 1], 0x30, 0x39)) {
      length = 4;
      if (i + 3 >= size) return stop(i, true);
      if (!InRange(in[i + 2], 0x81, 0xFE) || !InRange(in[i + 3], 0x30, 0x39)) {
        return stop(i, false);
      }
      const std::uint32_t index = ((b - 0x81u) * 10 + (in[i + 1] - 0x30u)) * 1260 +
                                  (in[i + 2] - 0x81u) * 10 + (in[i + 3] - 0x30u);
      cp = FindInRuns(kGb18030Runs, index).value_or(0);
    } else if (in[i + 1] >= 0x40) {
      cp = Gb18030Pair(t, b, in[i + 1]);
    }
    if (cp == 0) return stop(i, false);
    utf8->append(buffer, EncodeUtf8(cp, buffer));
    i += length;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    i = SkipAscii(utf8, i);
    i = SkipThreeByteCharacters(utf8, i);
    if (i == utf8.size()) break;
    const std::size_t length = Utf8SequenceLength(utf8, i);
    if (length == 0) return i;
    i += length;
  }
  return std::nullopt;
}

namespace {

// The conversion of Utf8ToGbk. When strict, it gives up (nullopt) at a
// NUL byte or the first ill-formed sequence instead of writing a blank.
template <bool kStrict>
std::optional<GbkText> ConvertUtf8(std::string_view utf8, std::size_t* replaced) {
  // No character gets longer: ASCII stays one byte, every other character
  // of two to four UTF-8 bytes becomes at most two, and a replaced byte or
  // character one.
  const Tables& t = GetTables();
  std::string out(utf8.size(), '\0');
  char* o = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Eight bytes at a time while they are ASCII other than NUL.
    while (i + 8 <= utf8.size() && IsPlainAscii8(in + i)) {
      std::memcpy(o, in + i, 8);
      o += 8;
      i += 8;
    }
    if (i == utf8.size()) break;
    const unsigned char b = in[i];
    if (b != 0 && b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const std::size_t length = b == 0 ? 0 : Utf8SequenceLength(utf8, i);
    if (length == 0) {  // U+0000, or one byte of an ill-formed sequence
      if (kStrict) return std::nullopt;
      *o++ = ' ';
      ++count;
      ++i;
      continue;
    }
    const std::uint32_t cp = DecodeUtf8(in + i, length);
    i += length;
    const std::uint16_t gbk = cp <= 0xFFFF ? t.unicode_to_gbk[cp] : 0;
    if (gbk != 0) {
      o = PutGbk(gbk, o);
    } else if (cp <= 0xFFFF || !IsDropped(cp)) {  // GBK cannot hold it
      o = PutGbk(ClosestGbk(cp), o);
      ++count;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  if (replaced != nullptr) *replaced = count;
  return GbkText(std::move(out));
}

}  // namespace

GbkText Utf8ToGbk(std::string_view utf8, std::size_t* replaced) {
  return *ConvertUtf8<false>(utf8, replaced);
}

std::optional<GbkText> WellFormedUtf8ToGbk(std::string_view utf8, std::size_t* replaced) {
  return ConvertUtf8<true>(utf8, replaced);
}

std::uint16_t ClosestGbk(std::uint32_t cp) {
  const auto* const end = std::end(kFallbackFrom);
  const auto* const found = std::lower_bound(std::begin(kFallbackFrom), end, cp);
  if (found == end || *found != cp) return ' ';
  return kFallbackTo[found - std::begin(kFallbackFrom)];
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  AppendGbkToUtf8(gbk, out);
  return out;
}

void AppendGbkToUtf8(std::string_view gbk, std::string& out) {
  // At most three bytes for each byte: a pair gives at most three, and so
  // does a byte that becomes U+FFFD.
  const Tables& t = GetTables();
  const std::size_t start = out.size();
  out.resize(start + gbk.size() * 3);
  char* const begin = out.data();
  char* o = begin + start;
  const auto* in = reinterpret_cast<const unsigned char*>(gbk.data());
  const std::size_t n = gbk.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = in[i];
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    if (i + 1 < n) {
      if (const std::uint16_t cp = t.pair_to_unicode[(b - 0x80) * 256 + in[i + 1]]) {
        o = EncodeUtf8(cp, o);
        i += 2;
        continue;
      }
    }
    if (const std::uint16_t cp = kHighByteToUnicode[b - 0x80]) {
      o = EncodeUtf8(cp, o);
    } else {  // not a character, or a lone first byte at the end
      for (const char c : std::string_view(kReplacementCharacter)) *o++ = c;
    }
    ++i;
  }
  out.resize(static_cast<std::size_t>(o - begin));
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  // The bytes up to the next line break go over in one piece; the next
  // carriage return and the next line feed are each searched for only once
  // the text has passed the last one found.
  std::size_t i = 0;
  std::size_t cr = text.find('\r');
  std::size_t lf = text.find('\n');
  while (i < text.size()) {
    if (cr < i) cr = text.find('\r', i);
    if (lf < i) lf = text.find('\n', i);
    const std::size_t end = std::min(cr, lf);
    if (end == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, end - i));
    out += "\r\n";
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return out;
}

std::string ToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The bytes up to the next carriage return go over in one piece.
  std::size_t i = 0;
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', i)) {
    out.append(text.substr(i, cr - i));
    out += '\n';
    i = cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1);
  }
  out.append(text.substr(i));
  return out;
}

GbkText Utf8ToField(std::string_view utf8, std::size_t* replaced) {
  return Utf8ToGbk(ToCrLf(utf8), replaced);
}

std::string FieldToUtf8(const GbkText& field) {
  return GbkToUtf8(ToLf(field.view()));
}

}  // namespace quillet
