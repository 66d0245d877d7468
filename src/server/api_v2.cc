#include "server/api_v2.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "codec/gbk_codec.h"
#include "front/jsonl_line.h"
#include "front/notes.h"
#include "front/read_input.h"
#include "front/result_v2.h"
#include "front/run_article.h"
#include "front/title_line.h"
#include "server/api_texts.h"
#include "server/routes.h"
#include "workspace/workspace.h"

namespace quillet::server {

namespace {

Response JsonResponse(std::string body) {
  Response response(http::status::ok, 11);
  response.set(http::field::content_type, "application/json");
  response.body() = std::move(body);
  return response;
}

bool IsRawBody(std::string_view content_type) {
  content_type = content_type.substr(0, content_type.find(';'));
  std::string type;
  for (const char c : content_type) {
    if (c == ' ' || c == '\t') continue;
    type.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return type == "text/plain" || type == "application/octet-stream";
}

// The names of the query's parameters that a raw summary does not know,
// each once, in order (a name that is not percent-encoded is refused by
// ParseRawQuery before this is asked).
std::vector<std::string> UnknownParameters(std::string_view target) {
  std::vector<std::string> unknown;
  const std::size_t mark = target.find('?');
  std::string_view rest = mark == std::string_view::npos ? std::string_view()
                                                         : target.substr(mark + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const std::string_view raw = pair.substr(0, pair.find('='));
    std::string name;
    if (pair.empty() || !PercentDecode(raw, &name)) continue;
    // A note is UTF-8: a name that decodes to other bytes is shown as sent.
    if (FindInvalidUtf8(name)) name = std::string(raw);
    if (FindInvalidUtf8(name)) continue;
    if (name == "title" || name == "length_class" || name == "title_line" ||
        name == "encoding") {
      continue;
    }
    if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
      unknown.push_back(std::move(name));
    }
  }
  return unknown;
}

Response SummarizeRawV2(const Request& request) {
  RawQuery query;
  std::string error;
  if (!ParseRawQuery(request.target(), &query, &error)) {
    return ErrorResponse(http::status::bad_request, error);
  }
  front::ArticleInput input;
  input.length_class = query.length_class;
  front::FieldTextRead read;
  if (!front::ReadArticleAndTitle(request.body(), query.encoding, query.title, query.title_line,
                                  &input, &read, &error)) {
    return ErrorResponse(http::status::bad_request, error);
  }
  const std::size_t replaced = read.replaced;
  std::vector<front::Note> notes = std::move(read.notes);
  if (replaced > 0) notes.push_back(front::ReplacedCharactersNote(replaced));
  for (const std::string& name : UnknownParameters(request.target())) {
    notes.push_back(front::UnknownMemberNote(name, "parameter"));
  }

  Workspace ws;
  const std::optional<Language> language = front::RunArticle(input, ws);
  return JsonResponse(front::ResultV2Json(ws, language, replaced, notes));
}

}  // namespace

Response SummarizeV2(const Request& request) {
  if (IsRawBody(request[http::field::content_type])) return SummarizeRawV2(request);
  std::string result;
  std::string error;
  if (!front::SummarizeJsonObject(request.body(), 0, &result, &error, front::kResultSchema)) {
    return ErrorResponse(http::status::bad_request, error);
  }
  return JsonResponse(std::move(result));
}

std::string_view OpenApiDescription() { return kOpenApiJson; }

std::string_view ApiReferencePage() { return kApiDocsHtml; }

}  // namespace quillet::server
