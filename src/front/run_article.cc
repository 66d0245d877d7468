#include "front/run_article.h"

#include "front/title_line.h"
#include "pipeline/summarize.h"

namespace quillet::front {

std::optional<Language> RunArticle(const ArticleInput& input, Workspace& ws) {
  ws.fields.title = input.title;
  ws.fields.content = input.article;
  ws.fields.length_class = input.length_class;
  return Summarize(ws);
}

bool ReadArticleAndTitle(std::string_view bytes, Encoding encoding, std::string_view title,
                         bool title_line, ArticleInput* input, FieldTextRead* read,
                         std::string* error) {
  Note refusal{};
  if (!ReadFieldText(bytes, encoding, true, read, &refusal)) {
    *error = refusal.message;
    return false;
  }
  input->article = std::move(read->text);
  if (!title_line) {
    return ToFieldText(title, Encoding::kUtf8, "title", &input->title, &read->replaced, error);
  }
  TitledArticle titled = SplitTitleLine(input->article);
  input->title = std::move(titled.title);
  input->article = std::move(titled.article);
  return true;
}

}  // namespace quillet::front
