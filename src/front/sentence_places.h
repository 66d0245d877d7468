// Where each sentence of a finished run came from in its article, so that a
// client can mark the sentence in the text it gave. The run itself keeps no
// positions (it would cost every run for the few that ask); this replays
// the steps that shape a sentence (the marking rules, the cut at sentence
// marks, the dropped repeats and short pieces, the trimming) on the article
// again, each byte carrying the stretch of the article it came from, and
// checks the replay against the table the run left. Costs one pass over
// the article per marking rule, and memory for three words per byte.

#ifndef QUILLET_FRONT_SENTENCE_PLACES_H_
#define QUILLET_FRONT_SENTENCE_PLACES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/gbk_text.h"
#include "workspace/workspace.h"

namespace quillet::front {

// A stretch of bytes of the content field, end exclusive.
struct ByteSpan {
  std::size_t begin = 0;
  std::size_t end = 0;

  bool operator==(const ByteSpan&) const = default;
};

// For each row of ws.SentenceTable as a run of language left it, indexed by
// the row's position in the article (column b): the stretch of
// ws.fields.content from the first to the last byte its text came from,
// anything the rules removed in between included. Where a rule rewrote
// bytes ("'s " as " is ", a line break as a full stop), the new bytes came
// from the bytes they stand for; what a rule deleted at a sentence's edge
// (a dropped connective, a cut leading clause) and what it only added (the
// sentence marks) is no part of the stretch. A row trimmed to nothing has
// an empty stretch where its piece began. nullopt for a row whose text the
// replay does not give: a sign that the replay and the run disagree, which
// the tests hold to never happen.
std::vector<std::optional<ByteSpan>> FindSentencePlaces(const Workspace& ws,
                                                        Language language);

// A field text as the article the results show (line breaks LF, UTF-8; the
// same text as FieldToUtf8 gives for a field of GBK characters), and where
// each byte of the field stands in it, in code points. The codec's
// characters all lie in the Basic Multilingual Plane, so these are also
// the offsets in UTF-16 units, as JavaScript counts.
struct ArticleText {
  std::string utf8;
  // For each byte offset of the field: the offset of the article
  // character it belongs to (a CR of CR LF belongs to the LF); for the
  // field's size, the article's length.
  std::vector<std::size_t> code_point_at;

  // The offsets [start, end) of the characters that bytes [begin, end) of
  // the field belong to; an empty span gives an empty stretch.
  ByteSpan CodePoints(ByteSpan bytes) const {
    if (bytes.end <= bytes.begin) return {code_point_at[bytes.begin], code_point_at[bytes.begin]};
    return {code_point_at[bytes.begin], code_point_at[bytes.end - 1] + 1};
  }
};
ArticleText ReadArticleText(const GbkText& field);

}  // namespace quillet::front

#endif  // QUILLET_FRONT_SENTENCE_PLACES_H_
