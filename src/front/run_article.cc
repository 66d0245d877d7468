#include "front/run_article.h"

#include "pipeline/summarize.h"

namespace quillet::front {

std::optional<Language> RunArticle(const ArticleInput& input, Workspace& ws) {
  ws.fields.title = input.title;
  ws.fields.content = input.article;
  ws.fields.length_class = input.length_class;
  return Summarize(ws);
}

std::string NoSummaryReason(const GbkText& article, const Workspace& ws,
                            std::optional<Language> language) {
  if (article.empty()) return "no summary: the article is empty";
  if (!language) {
    return "no summary: the article is neither Chinese (it holds no U+7684) nor "
           "English (it holds no letter e)";
  }
  // The workspace, not a second reading of the rules, tells that no piece
  // of the article was taken as a sentence.
  if (ws.SentenceTable.RowCount() == 0) {
    return "no summary: no sentence of the article is long enough (15 bytes or more)";
  }
  return "";
}

}  // namespace quillet::front
