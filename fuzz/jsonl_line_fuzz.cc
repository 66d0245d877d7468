// Fuzzes one line of a JSON-lines batch (SummarizeJsonLine). The input is
// the line; it is capped at a few KB, as an article in it is summarised and
// the term statistics grow with the square of its length.
//
// Every line gives one line of valid JSON: "line" first, then either only
// "error" (a short message) or the members of the result in their order.
// The parser that skips what is not read must agree with the library's
// document parser: a line that one takes the other takes, except that a
// NUL byte after the value is refused (the document parser ends the input
// there), and a refused line gives the document parser's column and
// problem. A line the document parser refuses only for a number beyond a
// double is not compared: that is where the two are meant to differ.
// Schema 2 of the line gives the same error, or a result that carries the
// line's id and places every sentence in its article.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/jsonl_line.h"
#include "support/fuzz_util.h"

namespace quillet {
namespace {

using fuzzing::Hex;
using fuzzing::Require;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::size_t kMaxLine = 4000;
constexpr std::size_t kNumber = 7;
constexpr std::size_t kMaxError = 300;

const std::vector<std::string> kResultMembers = {
    "line", "language", "summary", "status", "keywords",
    "sentences", "terms", "summary_rows", "replaced"};

std::vector<std::string> MemberNames(const ordered_json& object) {
  std::vector<std::string> names;
  for (const auto& member : object.items()) names.push_back(member.key());
  return names;
}

// The error of the result, or "" for a summary; checks the shape of both.
std::string CheckShape(const std::string& result, const std::string& input) {
  const std::string details = input + " result=" + result.substr(0, 400);
  Require(result.find_first_of("\r\n") == std::string::npos, "one line", details);
  Require(ordered_json::accept(result), "valid JSON", details);
  const ordered_json object = ordered_json::parse(result);
  Require(object.is_object() && object.begin().key() == "line" &&
              object.begin().value() == kNumber,
          "\"line\" first, with the number", details);
  if (!object.contains("error")) {
    Require(MemberNames(object) == kResultMembers, "the result members in order", details);
    return "";
  }
  Require(object.size() == 2 && object["error"].is_string(), "only \"error\" besides", details);
  const std::string error = object["error"];
  Require(!error.empty() && error.size() <= kMaxError, "a short error", details);
  Require(!error.starts_with("internal error"), "no internal error", details);
  return error;
}

// What the error of the line must begin with when the document parser
// refuses it: "not valid JSON (column N: problem", without what it last
// read.
std::string ParserError(const json::parse_error& e) {
  std::string_view message = e.what();
  message = message.substr(message.find("column "));
  return "not valid JSON (" + std::string(message.substr(0, message.find("; last read")));
}

void CheckAgainstDocumentParser(std::string_view line, const std::string& error,
                                const std::string& input) {
  const std::string details = input + " error=" + error;
  const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
  if (blank) {
    Require(error == "blank line", "a blank line", details);
    return;
  }
  try {
    const json value = json::parse(line);
    if (line.find('\0') != std::string_view::npos) {
      Require(error.starts_with("not valid JSON (column "), "a NUL byte after the value",
              details);
    } else {
      Require(!error.starts_with("not valid JSON"), "what the document parser takes",
              details);
      Require(value.is_object() || error == "not a JSON object", "not an object", details);
    }
  } catch (const json::parse_error& e) {
    Require(error.starts_with(ParserError(e)), "the document parser's column and problem",
            details + " parser=" + e.what());
  } catch (const json::out_of_range&) {
    // A number beyond a double: skipped or refused by the member.
  }
}

// The code points of UTF-8 text.
std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Schema 2 of the same line: the same error, or a result whose id is the
// line's, as the document parser reads it, and whose sentences all have a
// place in its article, in order.
void CheckSchemaTwo(std::string_view line, const std::string& error,
                    const std::string& input) {
  const std::string result = front::SummarizeJsonLine(line, kNumber, 2, 2);
  const std::string details = input + " result=" + result.substr(0, 400);
  Require(json::accept(result), "valid JSON (schema 2)", details);
  const json object = json::parse(result);
  if (!error.empty()) {
    Require(object.contains("error") && object["error"] == error, "the same error", details);
    return;
  }
  // The line as the document parser reads it (not at all when it holds a
  // number beyond a double, which the line's reader takes as another).
  const json value = json::parse(line, nullptr, false);
  if (!value.is_discarded()) {
    const bool has_id = value.is_object() && value.contains("id");
    if (has_id && value["id"].dump().size() > front::kMaxIdBytes) {
      Require(object.contains("error"), "an id over 4 KiB refused", details);
      return;
    }
    Require(has_id == object.contains("id") && (!has_id || object["id"] == value["id"]),
            "the line's id", details);
  }
  if (object.contains("error")) {
    Require(object["error"].get<std::string>().find("4 KiB") != std::string::npos,
            "no other error than schema 1's", details);
    return;
  }
  const std::size_t length = CodePoints(object["article"]);
  std::size_t end = 0;
  for (const auto& sentence : object["sentences"]) {
    Require(sentence["start"].is_number_unsigned(), "every sentence placed", details);
    Require(end <= sentence["start"] && sentence["start"] <= sentence["end"] &&
                sentence["end"] <= length,
            "places in order, within the article", details);
    end = sentence["end"];
  }
}

}  // namespace
}  // namespace quillet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillet;
  const std::string_view line(reinterpret_cast<const char*>(data),
                              size < kMaxLine ? size : kMaxLine);
  const std::string input = "line=" + Hex(line);
  const std::string result = front::SummarizeJsonLine(line, kNumber, 2);
  const std::string error = CheckShape(result, input);
  CheckAgainstDocumentParser(line, error, input);
  CheckSchemaTwo(line, error, input);
  return 0;
}
