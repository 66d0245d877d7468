// The typed result of a run (schema 2), beside the table dump of
// json_output.h (schema 1), which stays as it is. Numbers are JSON numbers,
// the keywords an array, every sentence an object that says whether it was
// chosen and where it stands in the article the result carries, and every
// note a {code, message} pair. Every front end that gives schema 2 writes it
// here, so that they all give the same bytes.
//
// Costs a pass over the tables, as schema 1 does, and the replay of the
// sentence steps that places the sentences (front/sentence_places.h): about
// the cost of the run's marking stage. Nothing of it runs for schema 1.

#ifndef QUILLET_FRONT_RESULT_V2_H_
#define QUILLET_FRONT_RESULT_V2_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "front/notes.h"
#include "workspace/workspace.h"

namespace quillet::front {

// The schema number of this result, as front ends take it (--schema 2).
inline constexpr int kResultSchema = 2;

// The members of the schema 2 object, without the braces, appended to out,
// in this order:
//   language        "chinese", "english" or null
//   summary         the summary, as schema 1 gives it
//   article_length  the article's length in the status line, a number
//   summary_length  the summary's length in the status line, a number
//                   (both null when no language was taken: no status)
//   article         the article as read: the content field in UTF-8 with LF
//                   line breaks (the title line already cut by the caller)
//   keywords        the keywords of the keyword caption, an array of texts
//   terms           TermTable, each {term, count}, count a number
//   sentences       SentenceTable in article order, each {index, text,
//                   score, chosen, start, end}: index its place among the
//                   sentences, score a number, chosen whether the summary
//                   holds it, start and end its stretch of article in code
//                   points, end exclusive (null if it could not be placed)
//   replaced        the count of characters that GBK cannot hold
//   notes           input_notes, then the note on an empty summary, each
//                   {code, message}
// ws is a workspace a run of language has left (or a run of no language).
void AppendResultV2Members(std::string& out, const Workspace& ws,
                           std::optional<Language> language, std::size_t replaced,
                           std::span<const Note> input_notes);

// The same members in braces.
std::string ResultV2Json(const Workspace& ws, std::optional<Language> language,
                         std::size_t replaced, std::span<const Note> input_notes);

// Appends the notes as a JSON array of {code, message}.
void AppendNotesJson(std::string& out, std::span<const Note> notes);

}  // namespace quillet::front

#endif  // QUILLET_FRONT_RESULT_V2_H_
