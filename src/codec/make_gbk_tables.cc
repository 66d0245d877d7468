// make_gbk_tables OUT UNICODEDATA: writes to the file OUT the conversion
// tables of the GBK codec, asked of the system's iconv ("CP936") character
// by character at build time, so that a conversion at run time is a table
// lookup per character and gives exactly what iconv gives. Fails (status
// 1, a line on standard error) where code page 936 does not have the shape
// the tables assume: ASCII mapped to itself, every character one BMP code
// point, every code point beyond the BMP either without a GBK form or
// dropped (iconv drops the tag characters U+E0000..U+E007F), and each
// character's GBK form the one sequence that decodes to it.
//
// The last makes the encoding table the inverse of the decoding one, so
// only the decoding one is written, and compactly: each pair as the
// difference of its code point from the previous pair's, since beyond
// GB2312 the pairs run through the ideographs in code point order. The
// codec unpacks both on first use (tens of microseconds), which keeps
// 190 KB of tables, 80 KB gzipped, out of every program and the
// WebAssembly module.
//
// For the characters GBK cannot hold it also writes the closest character
// GBK holds, derived from the Unicode Character Database's UnicodeData.txt
// (Debian's unicode-data), one character for one:
//
//   1. a few marks of punctuation, listed below (guillemets and low
//      quotation marks, which have no decomposition);
//   2. the character's decomposition (canonical or compatibility), taken
//      to its end, without its combining marks, when one character is
//      left: "ç" gives "c", "Ö" "O", a no-break space a blank, "²" "2";
//   3. a Latin letter named after a base letter ("LATIN SMALL LETTER O
//      WITH STROKE", "... DOTLESS I", "LATIN SMALL LIGATURE OE"): that
//      letter in the case of the name, the first of a ligature.
//
// A character none of these gives (an emoji, a ligature of two letters, a
// letter of a script GBK lacks) has no entry, and the codec writes a blank.

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codec/utf8.h"

namespace {

using quillet::Utf8Of;

[[noreturn]] void Fail(const char* what, unsigned value) {
  std::fprintf(stderr, "make_gbk_tables: %s (0x%X)\n", what, value);
  std::exit(1);
}

// Converts all of in with cd; false when iconv stops before its end.
bool ConvertAll(iconv_t cd, const std::string& in, std::string* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[32];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) ||
      src_left != 0) {
    return false;
  }
  out->assign(buffer, sizeof buffer - dst_left);
  return true;
}

// The code point of utf8 when it is exactly one BMP character, else 0.
std::uint32_t OneBmpCodePoint(const std::string& utf8) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  if (utf8.size() == 1 && b(0) < 0x80) return b(0);
  if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0) {
    return (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
  }
  if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0) {
    return (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
  }
  return 0;
}

std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

void PrintTable(std::string& text, const char* declaration,
                const std::vector<std::uint16_t>& values) {
  text += declaration;
  text += " = {\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += i % 16 == 0 ? "  " : "";
    text += Hex(values[i]);
    text += i % 16 == 15 || i + 1 == values.size() ? ",\n" : ", ";
  }
  text += "};\n\n";
}


// What the fallbacks need of one UnicodeData.txt entry.
struct CharacterData {
  std::string name;
  std::string category;                   // "Lu", "Mn", ...
  std::vector<std::uint32_t> decomposed;  // one level, tag dropped
};

using CharacterDatabase = std::map<std::uint32_t, CharacterData>;

CharacterDatabase ReadUnicodeData(const char* path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read the Unicode data file given", 0);
  CharacterDatabase database;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ';');) fields.push_back(field);
    if (fields.size() < 6) continue;
    CharacterData data;
    data.name = fields[1];
    data.category = fields[2];
    std::stringstream decomposition(fields[5]);
    for (std::string part; decomposition >> part;) {
      if (part.front() == '<') continue;  // <compat>, <font>, <noBreak> ...
      data.decomposed.push_back(static_cast<std::uint32_t>(std::stoul(part, nullptr, 16)));
    }
    database[static_cast<std::uint32_t>(std::stoul(fields[0], nullptr, 16))] = std::move(data);
  }
  if (database.size() < 10000) Fail("the Unicode data file holds too few characters", 0);
  return database;
}

// Marks of punctuation without a decomposition, and their closest ASCII
// mark.
constexpr std::uint32_t kPunctuation[][2] = {
    {0x00AB, '"'},  {0x00BB, '"'},   // « »
    {0x2039, '\''}, {0x203A, '\''},  // ‹ ›
    {0x201A, '\''}, {0x201B, '\''},  // ‚ ‛
    {0x201E, '"'},  {0x201F, '"'},   // „ ‟
    {0x2E42, '"'},                   // ⹂
    {0x02BC, '\''}, {0x02BB, '\''},  // ʼ ʻ, apostrophes written as letters
    {0x00B4, '\''},                  // ´ standing for an apostrophe
    {0x2012, '-'},  {0x2043, '-'},   // ‒ ⁃
};

class Fallbacks {
 public:
  Fallbacks(const CharacterDatabase& database, const std::vector<std::uint16_t>& to_gbk)
      : database_(database), to_gbk_(to_gbk) {}

  // The GBK form of the closest character GBK holds for cp, which GBK
  // cannot hold; 0 for none.
  std::uint16_t Of(std::uint32_t cp, int depth = 0) const {
    if (depth > 8) return 0;
    for (const auto& [from, to] : kPunctuation) {
      if (from == cp) return static_cast<std::uint16_t>(to);
    }
    const auto found = database_.find(cp);
    if (found == database_.end()) return 0;
    std::vector<std::uint32_t> bases;
    for (const std::uint32_t part : Decomposed(cp)) {
      const auto data = database_.find(part);
      if (data == database_.end() || data->second.category.front() != 'M') {
        bases.push_back(part);
      }
    }
    if (bases.size() == 1 && bases.front() != cp) {
      if (const std::uint16_t gbk = Gbk(bases.front())) return gbk;
      if (const std::uint16_t fallback = Of(bases.front(), depth + 1)) return fallback;
    }
    return LetterOfName(found->second.name);
  }

 private:
  std::uint16_t Gbk(std::uint32_t cp) const { return cp <= 0xFFFF ? to_gbk_[cp] : 0; }

  // The full decomposition of cp; cp itself when it has none.
  std::vector<std::uint32_t> Decomposed(std::uint32_t cp) const {
    const auto found = database_.find(cp);
    if (found == database_.end() || found->second.decomposed.empty()) return {cp};
    std::vector<std::uint32_t> out;
    for (const std::uint32_t part : found->second.decomposed) {
      for (const std::uint32_t c : Decomposed(part)) out.push_back(c);
    }
    return out;
  }

  // "LATIN SMALL LETTER O WITH STROKE" gives "o", "LATIN CAPITAL LETTER
  // DOTLESS I" "I", "LATIN SMALL LIGATURE OE" "o"; 0 for a name of another
  // form.
  static std::uint16_t LetterOfName(const std::string& name) {
    std::vector<std::string> words;
    std::stringstream stream(name);
    for (std::string word; stream >> word;) words.push_back(word);
    if (words.size() < 4 || words[0] != "LATIN" ||
        (words[1] != "SMALL" && words[1] != "CAPITAL") ||
        (words[2] != "LETTER" && words[2] != "LIGATURE")) {
      return 0;
    }
    std::string letters;  // the last word before WITH of one or two letters
    for (std::size_t i = 3; i < words.size() && words[i] != "WITH"; ++i) {
      const std::string& word = words[i];
      const bool plain = word.size() <= 2 && word.find_first_not_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
      if (plain) letters = word;
    }
    if (letters.empty()) return 0;
    const char letter = words[1] == "SMALL" ? static_cast<char>(letters[0] - 'A' + 'a')
                                            : letters[0];
    return static_cast<std::uint16_t>(letter);
  }

  const CharacterDatabase& database_;
  const std::vector<std::uint16_t>& to_gbk_;
};
// Adds index -> cp to runs, (first index, count, first code point)
// triples by index: to the last run when both follow on from it (a run of
// code point 0 stays 0).
void AddToRuns(std::vector<std::uint32_t>& runs, std::uint32_t index, std::uint32_t cp) {
  const std::size_t n = runs.size();
  if (n > 0 && runs[n - 3] + runs[n - 2] == index &&
      (runs[n - 1] == 0 ? cp == 0 : runs[n - 1] + runs[n - 2] == cp)) {
    ++runs[n - 2];
  } else {
    runs.insert(runs.end(), {index, 1, cp});
  }
}

void PrintTable32(std::string& text, const char* declaration,
                  const std::vector<std::uint32_t>& values) {
  text += declaration;
  text += " = {\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += i % 8 == 0 ? "  " : "";
    text += Hex(values[i]);
    text += i % 8 == 7 || i + 1 == values.size() ? ",\n" : ", ";
  }
  text += "};\n\n";
}

// Fails unless to_gbk, each BMP code point's GBK form, is exactly what
// inverting the decoding tables gives: ASCII itself, each character of a
// high byte or a pair that byte or pair, and no character two sequences.
void CheckEncodingIsTheInverse(const std::vector<std::uint16_t>& high_byte,
                               const std::vector<std::uint16_t>& pair,
                               const std::vector<std::uint16_t>& to_gbk) {
  std::vector<std::uint16_t> inverse(0x10000, 0);
  for (unsigned b = 0x01; b < 0x80; ++b) inverse[b] = static_cast<std::uint16_t>(b);
  const auto add = [&](std::uint16_t cp, unsigned gbk) {
    if (cp == 0) return;
    if (inverse[cp] != 0) Fail("two byte sequences decode to one character", cp);
    inverse[cp] = static_cast<std::uint16_t>(gbk);
  };
  for (unsigned i = 0; i < high_byte.size(); ++i) add(high_byte[i], 0x80 + i);
  for (unsigned i = 0; i < pair.size(); ++i) add(pair[i], (0x80 + i / 256) << 8 | i % 256);
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (inverse[cp] != to_gbk[cp]) {
      Fail("a character's GBK form is not the sequence that decodes to it", cp);
    }
  }
}

// The pairs' code points as steps from the last character before each
// (see kPairSteps in the output): small numbers, mostly 1, where the pairs
// follow code point order.
std::vector<std::uint16_t> PairSteps(const std::vector<std::uint16_t>& pair) {
  std::vector<std::uint16_t> steps(pair.size(), 0);
  std::uint16_t last = 0;
  for (std::size_t i = 0; i < pair.size(); ++i) {
    if (pair[i] == 0) continue;
    steps[i] = static_cast<std::uint16_t>(pair[i] - last);
    last = pair[i];
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT UNICODEDATA\n", argv[0]);
    return 2;
  }
  iconv_t decode = iconv_open("UTF-8", "CP936");
  iconv_t encode = iconv_open("CP936", "UTF-8");
  if (decode == reinterpret_cast<iconv_t>(-1) || encode == reinterpret_cast<iconv_t>(-1)) {
    Fail("iconv cannot convert between CP936 and UTF-8", 0);
  }
  std::string out;

  // One byte: ASCII must be itself; a byte 0x80..0xFF may be a character.
  for (unsigned b = 0x00; b < 0x80; ++b) {
    if (!ConvertAll(decode, std::string(1, static_cast<char>(b)), &out) ||
        out != std::string(1, static_cast<char>(b))) {
      Fail("an ASCII byte does not decode to itself", b);
    }
  }
  std::vector<std::uint16_t> high_byte(128, 0);
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    if (ConvertAll(decode, std::string(1, static_cast<char>(b)), &out)) {
      const std::uint32_t cp = OneBmpCodePoint(out);
      if (cp == 0) Fail("a byte decodes to no single BMP character", b);
      high_byte[b - 0x80] = static_cast<std::uint16_t>(cp);
    }
  }

  // Two bytes with a first byte 0x80..0xFF.
  std::vector<std::uint16_t> pair(128 * 256, 0);
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      if (!ConvertAll(decode, bytes, &out)) continue;
      const std::uint32_t cp = OneBmpCodePoint(out);
      // Two characters (a one-byte one, then another) are not a pair.
      if (cp == 0) continue;
      pair[(lead - 0x80) * 256 + trail] = static_cast<std::uint16_t>(cp);
    }
  }

  // Every BMP code point but U+0000 and the surrogates; beyond the BMP,
  // the ranges of code points that iconv drops.
  std::vector<std::uint16_t> to_gbk(0x10000, 0);
  std::vector<std::uint32_t> dropped;  // first, last, first, last, ...
  for (std::uint32_t cp = 0x01; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (!ConvertAll(encode, Utf8Of(cp), &out)) continue;
    if (cp > 0xFFFF) {
      if (!out.empty()) Fail("a code point beyond the BMP has a GBK form", cp);
      if (!dropped.empty() && dropped.back() + 1 == cp) {
        dropped.back() = cp;
      } else {
        dropped.push_back(cp);
        dropped.push_back(cp);
      }
      continue;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(out[i]); };
    if (out.size() == 1 && byte(0) != 0) {
      to_gbk[cp] = byte(0);
    } else if (out.size() == 2 && byte(0) >= 0x80 && byte(1) != 0) {
      to_gbk[cp] = static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
    } else {
      Fail("a code point converts to neither one byte nor a pair", cp);
    }
  }
  iconv_close(decode);
  iconv_close(encode);
  CheckEncodingIsTheInverse(high_byte, pair, to_gbk);

  // The closest GBK character of each character without a GBK form that
  // has one, in code point order.
  const CharacterDatabase database = ReadUnicodeData(argv[2]);
  const Fallbacks fallbacks(database, to_gbk);
  std::vector<std::uint32_t> fallback_from;
  std::vector<std::uint16_t> fallback_to;
  for (const auto& [cp, data] : database) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || (cp <= 0xFFFF && to_gbk[cp] != 0) || cp == 0) continue;
    if (const std::uint16_t gbk = fallbacks.Of(cp)) {
      fallback_from.push_back(cp);
      fallback_to.push_back(gbk);
    }
  }
  // GB18030, decoded only: its pairs where they differ from code page
  // 936's, and its four-byte sequences as runs of consecutive code points.
  iconv_t gb18030 = iconv_open("UTF-32LE", "GB18030");
  if (gb18030 == reinterpret_cast<iconv_t>(-1)) {
    Fail("iconv cannot convert from GB18030", 0);
  }
  const auto code_point = [&](const std::string& bytes) -> std::uint32_t {
    if (!ConvertAll(gb18030, bytes, &out) || out.size() != 4) return 0;
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(out[i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
  };
  for (unsigned b = 0x00; b < 0x80; ++b) {
    if (code_point(std::string(1, static_cast<char>(b))) != b && b != 0) {
      Fail("an ASCII byte is not itself in GB18030", b);
    }
  }
  for (unsigned b : {0x80u, 0xFFu}) {
    if (code_point(std::string(1, static_cast<char>(b))) != 0) {
      Fail("a byte is a character of its own in GB18030", b);
    }
  }
  std::vector<std::uint32_t> pair_changes;  // runs
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const std::uint32_t cp =
          code_point({static_cast<char>(lead), static_cast<char>(trail)});
      const unsigned index = (lead - 0x80) * 256 + trail;
      if (cp != pair[index]) AddToRuns(pair_changes, index, cp);
    }
  }
  std::vector<std::uint32_t> runs;
  for (std::uint32_t index = 0; index < 126 * 10 * 126 * 10; ++index) {
    const std::string bytes = {static_cast<char>(0x81 + index / 12600),
                               static_cast<char>(0x30 + index / 1260 % 10),
                               static_cast<char>(0x81 + index / 10 % 126),
                               static_cast<char>(0x30 + index % 10)};
    if (const std::uint32_t cp = code_point(bytes)) AddToRuns(runs, index, cp);
  }
  iconv_close(gb18030);
  // A run of none, so that no table is empty (C++ has no arrays of size 0).
  if (pair_changes.empty()) pair_changes = {0, 0, 0};
  if (runs.empty()) runs = {0, 0, 0};

  std::string text = "// Generated by make_gbk_tables from the system's iconv (CP936).\n\n";
  PrintTable(text, "// The character of each byte 0x80 + i on its own; 0: none.\n"
             "constexpr std::uint16_t kHighByteToUnicode[128]", high_byte);
  PrintTable(text, "// The character of the pair (0x80 + i / 256, i % 256), as its code\n"
             "// point less that of the last pair before it that is a character,\n"
             "// modulo 0x10000 (never 0); 0: none.\n"
             "constexpr std::uint16_t kPairSteps[128 * 256]", PairSteps(pair));
  text += "// Code points beyond the BMP that convert to nothing, as\n"
          "// (first, last) ranges.\n"
          "constexpr std::uint32_t kDroppedRanges[] = {";
  for (std::size_t i = 0; i < dropped.size(); ++i) {
    text += (i == 0 ? "" : ", ") + Hex(dropped[i]);
  }
  text += "};\n\n";
  text += "// Characters GBK cannot hold that have a closest GBK character, in\n"
          "// code point order, and that character's GBK form.\n"
          "constexpr std::uint32_t kFallbackFrom[] = {\n";
  for (std::size_t i = 0; i < fallback_from.size(); ++i) {
    text += i % 12 == 0 ? "  " : "";
    text += Hex(fallback_from[i]);
    text += i % 12 == 11 || i + 1 == fallback_from.size() ? ",\n" : ", ";
  }
  text += "};\n\n";
  PrintTable(text, "constexpr std::uint16_t kFallbackTo[]", fallback_to);
  PrintTable32(text, "// GB18030's pairs that differ from code page 936's, as runs (first\n"
               "// index into kPairToUnicode, count, first code point; 0: none)\n"
               "// by index.\n"
               "constexpr std::uint32_t kGb18030PairChanges[]", pair_changes);
  PrintTable32(text, "// GB18030's four-byte characters as runs (first index, count, first\n"
               "// code point), by index; the index of bytes b1 b2 b3 b4 is\n"
               "// ((b1 - 0x81) * 10 + b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + b4 - 0x30.\n"
               "constexpr std::uint32_t kGb18030Runs[]", runs);
  std::FILE* out_file = std::fopen(argv[1], "wb");
  if (out_file == nullptr ||
      std::fwrite(text.data(), 1, text.size(), out_file) != text.size() ||
      std::fclose(out_file) != 0) {
    std::fprintf(stderr, "make_gbk_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
