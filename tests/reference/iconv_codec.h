// The conversions between UTF-8 and GBK done by glibc's iconv ("CP936")
// over whole stretches of text, as the codec once did them: the reference
// that the table-driven codec of src/codec is held to. Same contracts as
// Utf8ToGbk and GbkToUtf8 of codec/gbk_codec.h.

#ifndef QUILLET_TESTS_REFERENCE_ICONV_CODEC_H_
#define QUILLET_TESTS_REFERENCE_ICONV_CODEC_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quillet::reference {

GbkText Utf8ToGbk(std::string_view utf8, std::size_t* replaced = nullptr);
std::string GbkToUtf8(std::string_view gbk);

// Gb18030ToUtf8 by iconv ("GB18030"), as the codec once read GB18030 files:
// *incomplete is iconv's EINVAL.
std::optional<std::size_t> Gb18030ToUtf8(std::string_view gb18030, std::string* utf8,
                                          bool* incomplete);

}  // namespace quillet::reference

#endif  // QUILLET_TESTS_REFERENCE_ICONV_CODEC_H_
