// The one seam between Unicode and GBK (code page 936), shared by the
// window, the command line, the built-in samples and the benchmarks.
// Conversions are a table lookup per character, the tables asked of glibc's
// iconv ("CP936", which holds the euro sign at 0x80) at build time, so they
// give what iconv gives; they are linear in the text, allocate once, and
// keep no state between calls. The tables are stored packed and unpacked
// into 192 KB of static memory by a program's first conversion.
//
// Line breaks: the pipeline's edit fields hold CR LF; the front ends hand
// over LF, CR LF or a lone CR and get LF back. Utf8ToField and FieldToUtf8
// are the whole way in and out; the steps they are made of stay public for
// the command line's GBK mode, which changes only the line breaks.

#ifndef QUILLET_CODEC_GBK_CODEC_H_
#define QUILLET_CODEC_GBK_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quillet {

// Offset of the first byte of utf8 that does not begin a well-formed UTF-8
// sequence (overlong forms, surrogates and code points above U+10FFFF
// included), or nullopt when all of it is well-formed.
std::optional<std::size_t> FindInvalidUtf8(std::string_view utf8);

// Appends the UTF-8 form of gb18030, GB18030 bytes, to *utf8 as far as they
// are valid, as glibc's iconv decodes them (the tables are asked of it at
// build time, so the result is the same on every machine). Returns the
// offset of the first sequence that is invalid or that the input ends
// inside of, or nullopt when all of it is valid; *incomplete (when not
// null) tells which of the two it is: the input ends before the sequence's
// length, which its first two bytes give, is reached.
std::optional<std::size_t> Gb18030ToUtf8(std::string_view gb18030, std::string* utf8,
                                          bool* incomplete = nullptr);

// GBK bytes of well-formed UTF-8 text. Each character that GBK cannot hold
// (U+0000 included, since a GbkText never holds 0x00) becomes its
// ClosestGbk, one character for one; when replaced is not null it receives
// how many did. An ill-formed sequence counts as one such character per
// byte, each a blank. The tag characters U+E0000..U+E007F vanish, as iconv
// drops them. Text of GBK characters only converts exactly as iconv
// converts it.
GbkText Utf8ToGbk(std::string_view utf8, std::size_t* replaced = nullptr);

// The GBK form (one byte below 0x100, else first byte * 256 + second) of
// the character that stands for cp, which GBK cannot hold: the closest
// character GBK holds (a letter with a mark its base letter, "«" and "»"
// the ASCII '"'; see make_gbk_tables.cc for the rules), else a blank,
// which ends no sentence as "?" would. A lookup in a sorted table.
std::uint16_t ClosestGbk(std::uint32_t cp);

// Utf8ToGbk of text that is all well-formed UTF-8 without U+0000, in one
// pass where FindInvalidUtf8 and Utf8ToGbk take two; nullopt (replaced
// untouched) when utf8 holds an ill-formed sequence or a NUL byte.
std::optional<GbkText> WellFormedUtf8ToGbk(std::string_view utf8,
                                           std::size_t* replaced = nullptr);

// UTF-8 text of GBK bytes. A byte sequence that is not a GBK character
// becomes U+FFFD, one per byte, and the scan goes on at the next byte, so
// every well-formed stretch converts (and converts back) unchanged.
std::string GbkToUtf8(std::string_view gbk);

// The same UTF-8 text appended to out (which must not hold gbk), so that a
// writer of many texts converts into one buffer.
void AppendGbkToUtf8(std::string_view gbk, std::string& out);

// Every line break (LF, CR LF or a lone CR) as CR LF; nothing else changes.
std::string ToCrLf(std::string_view text);

// Every CR LF, and every lone CR, as LF.
std::string ToLf(std::string_view text);

// The field form of UTF-8 text, as a window field holds it: every line
// break (LF, CR LF or a lone CR) becomes CR LF, then the text is converted
// as by Utf8ToGbk, each character that GBK cannot hold becoming its
// ClosestGbk (their number in *replaced when that is not null).
GbkText Utf8ToField(std::string_view utf8, std::size_t* replaced = nullptr);

// The UTF-8 form of a field: every CR LF and lone CR becomes LF, then the
// bytes are converted as by GbkToUtf8 (U+FFFD for each byte that is not
// part of a GBK character). CR and LF never stand inside a GBK character or
// a UTF-8 sequence, so the result is the same as converting first and
// changing the line breaks after.
std::string FieldToUtf8(const GbkText& field);

}  // namespace quillet

#endif  // QUILLET_CODEC_GBK_CODEC_H_
