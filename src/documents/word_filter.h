// A quick filter in front of a list of words that a line is compared with
// (as a whole, by its start, its end, or anywhere in it): it answers
// "no word can match" from the line's first or last bytes alone, so that
// the lists, scanned word by word, are read only for the few lines that
// may match. Built once per list (a few hundred bytes, a pass over the
// list); asking costs a table look-up, or one pass over the line for
// words anywhere in it.
#ifndef QUILLET_DOCUMENTS_WORD_FILTER_H_
#define QUILLET_DOCUMENTS_WORD_FILTER_H_

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace quillet::documents {

class WordFilter {
 public:
  // Adds one word of the list.
  void Add(std::string_view w) {
    if (w.empty()) {
      empty_ = true;
      return;
    }
    shortest_ = std::min(shortest_, w.size());
    longest_ = std::max(longest_, w.size());
    if (w.size() < 3) {
      head1_.set(Byte(w, 0));
      tail1_.set(Byte(w, w.size() - 1));
    } else {
      head3_.set(Hash(w, 0));
      tail3_.set(Hash(w, w.size() - 3));
    }
  }
  // False when no word of the list is the start of text.
  bool MayOpen(std::string_view text) const {
    if (empty_) return true;
    return text.size() >= shortest_ && (head1_.test(Byte(text, 0)) ||
                                         (text.size() >= 3 && head3_.test(Hash(text, 0))));
  }
  // False when no word of the list is the end of text.
  bool MayEnd(std::string_view text) const {
    if (empty_) return true;
    const std::size_t n = text.size();
    return n >= shortest_ && (tail1_.test(Byte(text, n - 1)) || (n >= 3 && tail3_.test(Hash(text, n - 3))));
  }
  // False when no word of the list is text whole.
  bool MayBe(std::string_view text) const {
    return empty_ ? true : text.size() <= longest_ && MayOpen(text);
  }
  // False when no word of the list stands anywhere in text.
  bool MayHold(std::string_view text) const {
    if (empty_) return true;
    if (text.size() < shortest_) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (head1_.test(Byte(text, i)) || (i + 3 <= text.size() && head3_.test(Hash(text, i)))) {
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kBits = 4096;
  static std::size_t Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
  // Three bytes into kBits: a word's first or last character, in most
  // scripts.
  static std::size_t Hash(std::string_view s, std::size_t i) {
    const std::uint32_t v = (static_cast<std::uint32_t>(Byte(s, i)) << 16) |
                            (static_cast<std::uint32_t>(Byte(s, i + 1)) << 8) | Byte(s, i + 2);
    return (v * 0x9E3779B1u) >> 20;
  }

  bool empty_ = false;
  std::size_t shortest_ = SIZE_MAX;
  std::size_t longest_ = 0;
  std::bitset<256> head1_, tail1_;  // first and last bytes of words of one or two bytes
  std::bitset<kBits> head3_, tail3_;  // first and last three bytes of longer words
};

// The filter of a constant list of words set apart by separator (empty
// entries are no words), built the first time the list is asked about, in
// each thread: no lock on the way of every line. The lists are constants,
// each known by where its text lies and how long it is.
inline const WordFilter& FilterOfList(std::string_view list, char separator) {
  struct Key {
    const char* data;
    std::size_t size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.data) ^ key.size;
    }
  };
  // The lists a line is tested against are asked about in turns, many
  // times a line: the last filter of each slot is kept beside the map.
  // (A map's elements stay where they are when it grows.)
  struct Recent {
    Key key{nullptr, 0};
    const WordFilter* filter = nullptr;
  };
  thread_local std::array<Recent, 64> recent;
  const Key key{list.data(), list.size()};
  Recent& slot = recent[(KeyHash()(key) >> 3) % recent.size()];
  if (slot.filter != nullptr && slot.key == key) return *slot.filter;
  thread_local std::unordered_map<Key, WordFilter, KeyHash> filters;
  const auto found = filters.try_emplace(key);
  WordFilter& filter = found.first->second;
  for (std::size_t from = 0; found.second && from < list.size();) {
    std::size_t end = list.find(separator, from);
    if (end == std::string_view::npos) end = list.size();
    if (end > from) filter.Add(list.substr(from, end - from));
    from = end + 1;
  }
  slot = Recent{key, &filter};
  return filter;
}

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_WORD_FILTER_H_
