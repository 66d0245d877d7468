#include "documents/box_shapes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "codec/ascii.h"

namespace quillet::documents {

namespace {

// What a comment's reply link or button says, in lower case.
constexpr std::string_view kReplyWords[] = {
    "reply", "antworten", "beantworten", "r\xC3\xA9pondre", "responder", "rispondi",
    "odpowiedz", "reageren", "svara", "responda", "reagieren",
    "\xE5\x9B\x9E\xE5\xA4\x8D",  // 回复
    "\xE5\x9B\x9E\xE8\xA6\x86",  // 回覆
    "\xE5\x9B\x9E\xE5\xBA\x94",  // 回应
    "\xE8\xBF\x94\xE4\xBF\xA1",  // 返信
};

// Words of a job in journalism that an author's card names within its
// first sentence, in lower case.
constexpr std::string_view kJobWords[] = {
    "reporter", "correspondent", "editor", "writer", "journalist", "columnist", "contributor",
    "photographer", "redakteur", "korrespondent", "autorin", "journaliste", "r\xC3\xA9" "dact",
    "periodista", "redactor", "corresponsal", "giornalista",
    "\xE8\xAE\xB0\xE8\x80\x85",  // 记者
    "\xE7\xBC\x96\xE8\xBE\x91",  // 编辑
    "\xE4\xB8\xBB\xE7\xBC\x96",  // 主编
    "\xE6\x92\xB0\xE7\xA8\xBF",  // 撰稿
};

// Text without the white space at either end (ASCII blanks and U+00A0).
std::string_view Trimmed(std::string_view s) {
  const auto blank_at_front = [&s] {
    return !s.empty() && (static_cast<unsigned char>(s.front()) <= ' ' || s.starts_with("\xC2\xA0"));
  };
  while (blank_at_front()) s.remove_prefix(s.starts_with("\xC2\xA0") ? 2 : 1);
  while (!s.empty() && (static_cast<unsigned char>(s.back()) <= ' ' || s.ends_with("\xC2\xA0"))) {
    s.remove_suffix(s.ends_with("\xC2\xA0") ? 2 : 1);
  }
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a short line says when something was written: a time of day
// ("4:12 pm"), a date of digits ("2024-03-03", "3.3.2024", "3/3/24") or
// a time ago ("2 hours ago", "vor 2 Stunden", "3小时前").
bool SaysWhen(std::string_view line) {
  if (line.size() > 48 || std::none_of(line.begin(), line.end(), IsDigit)) return false;
  for (std::size_t i = 1; i + 2 < line.size(); ++i) {
    const char c = line[i];
    if (c == ':' && IsDigit(line[i - 1]) && IsDigit(line[i + 1]) && IsDigit(line[i + 2])) {
      return true;
    }
    // Two separators of the same kind between digits.
    if ((c == '-' || c == '.' || c == '/') && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) {
      const std::size_t next = line.find(c, i + 1);
      if (next != std::string_view::npos && next + 1 < line.size() && IsDigit(line[next - 1]) &&
          IsDigit(line[next + 1])) {
        return true;
      }
    }
  }
  return line.ends_with(" ago") || line.starts_with("vor ") ||
         line.ends_with("\xE5\x89\x8D");  // 前
}

bool IsReplyLabel(std::string_view text) {
  const std::string_view line = Trimmed(text);
  if (line.empty() || line.size() > 24) return false;
  const std::string lower = AsciiLower(line);
  return std::find(std::begin(kReplyWords), std::end(kReplyWords), lower) != std::end(kReplyWords);
}

// The first text node holding text at or after from, before end; end when
// there is none.
std::size_t FirstText(const NodeFigures& f, std::size_t from, std::size_t end) {
  for (std::size_t i = from; i < end; ++i) {
    if (f.dropped[i]) {
      i = f.tree.End(i) - 1;
      continue;
    }
    if (f.tree.IsText(i) && f.weight[i] > 0) return i;
  }
  return end;
}

// The nearest block holding node, at or below top.
std::size_t BlockOf(const NodeFigures& f, std::size_t node, std::size_t top) {
  std::size_t at = f.tree.nodes[node].parent;
  while (at != top && !f.block[at]) at = f.tree.nodes[at].parent;
  return at;
}

}  // namespace

std::vector<bool> CommentThreads(const NodeFigures& f) {
  const std::size_t n = f.tree.nodes.size();
  // Whether a subtree holds a time, and a reply link or button (a button's
  // text is never the article's, so dropped nodes are read too).
  std::vector<bool> when(n, false);
  std::vector<bool> reply(n, false);
  std::vector<std::uint16_t> items(n, 0);
  std::vector<std::uint16_t> blocks(n, 0);
  for (std::size_t i = n; i-- > 1;) {
    const std::size_t parent = f.tree.nodes[i].parent;
    if (f.tree.IsText(i)) {
      const std::string_view text = f.tree.Text(i);
      if (text.size() <= 64) {
        const std::string_view line = Trimmed(text);
        when[i] = !f.dropped[i] && SaysWhen(line);
        reply[i] = IsReplyLabel(line);
      }
    } else if (f.tree.Name(i) == "time") {
      when[i] = true;
    }
    if (when[i]) when[parent] = true;
    if (reply[i]) reply[parent] = true;
    if (f.tree.IsText(i) || f.dropped[i] || !f.block[i] || f.weight[i] == 0) continue;
    if (blocks[parent] < 0xFFFF) ++blocks[parent];
    if (when[i] && reply[i] && items[parent] < 0xFFFF) ++items[parent];
  }
  std::vector<bool> thread(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    thread[i] = items[i] >= 3 && 3 * items[i] >= 2 * blocks[i];
  }
  return thread;
}

std::vector<bool> LinkAndSummaryItems(const NodeFigures& f, std::uint32_t max_weight) {
  const std::size_t n = f.tree.nodes.size();
  // Whether a subtree's first text is in a link to another page; whether
  // it holds a block (below its root) of plain text, no link in it.
  std::vector<bool> opens_with_link(n, false);
  std::vector<bool> plain_block(n, false);
  std::vector<bool> item(n, false);
  for (std::size_t i = n; i-- > 1;) {
    if (f.dropped[i] || f.weight[i] == 0) continue;
    const std::size_t parent = f.tree.nodes[i].parent;
    if (f.tree.IsText(i)) {
      opens_with_link[i] = f.far_link_weight[i] > 0;
    } else if (f.block[i]) {
      item[i] = opens_with_link[i] && plain_block[i] && f.weight[i] <= max_weight &&
                f.far_link_weight[i] >= 15 && f.weight[i] >= f.link_weight[i] + 20;
      if (f.weight[i] >= 20 && f.link_weight[i] == 0) plain_block[i] = true;
    }
    // Children come last to first: the first with text speaks last.
    opens_with_link[parent] = opens_with_link[i];
    if (plain_block[i]) plain_block[parent] = true;
  }
  return item;
}

std::vector<bool> ProfileCards(const NodeFigures& f) {
  const std::size_t n = f.tree.nodes.size();
  std::vector<bool> card(n, false);
  for (std::size_t b = 1; b < n; ++b) {
    if (f.dropped[b]) {
      b = f.tree.End(b) - 1;
      continue;
    }
    if (f.tree.IsText(b) || !f.block[b] || f.weight[b] < 80 || f.weight[b] > 1500) continue;
    const std::size_t end = f.tree.End(b);
    // The name: the box's first text, the whole of a line of its own.
    const std::size_t name = FirstText(f, b + 1, std::min(end, b + 16));
    if (name == end || name >= b + 16 || f.weight[name] < 2 || f.weight[name] > 40) continue;
    const std::size_t line = BlockOf(f, name, b);
    if (line == b || f.weight[line] != f.weight[name]) continue;
    // The paragraph after it opens with the name and, within its first
    // sentence, names a job in journalism.
    const std::size_t text = FirstText(f, f.tree.End(line), end);
    if (text == end) continue;
    const std::size_t paragraph = BlockOf(f, text, b);
    const std::string_view opening = Trimmed(f.tree.Text(text));
    const std::string_view who = Trimmed(f.tree.Text(name));
    if (f.weight[paragraph] < 60 || 2 * f.weight[paragraph] + 120 < f.weight[b] ||
        !opening.starts_with(who) || opening.size() < who.size() + 8) {
      continue;
    }
    const std::string first = AsciiLower(opening.substr(0, 240));
    // The first sentence, after the name ("R. Okafor is …").
    const std::size_t stop = std::min(first.find(". ", who.size()), first.find("\xE3\x80\x82"));
    for (std::string_view job : kJobWords) {
      if (first.find(job) < stop) card[b] = true;
    }
    if (card[b]) b = end - 1;
  }
  return card;
}

bool ReopensBox(const DocTree& tree, std::size_t top, std::size_t part) {
  const std::string_view names = tree.Attr(top, "class");
  if (names.empty() || tree.Name(top) != tree.Name(part) || tree.Attr(part, "class") != names) {
    return false;
  }
  const std::size_t end = std::min<std::size_t>(tree.End(part), part + 32);
  for (std::size_t i = part + 1; i < end; ++i) {
    if (!tree.IsText(i) || Trimmed(tree.Text(i)).empty()) continue;
    for (std::size_t at = tree.nodes[i].parent; at != part; at = tree.nodes[at].parent) {
      const std::string_view name = tree.Name(at);
      if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return false;
    }
    return true;
  }
  return false;
}

}  // namespace quillet::documents
