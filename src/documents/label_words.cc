#include "documents/label_words.h"

#include <cstdint>
#include <cstring>

#include "documents/word_filter.h"

namespace quillet::documents {

namespace {

// The small letter of a capital below U+0800 (Latin-1, Latin Extended-A,
// Greek without accents, Cyrillic), else cp.
std::uint32_t SmallLetter(std::uint32_t cp) {
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp >= 0x100 && cp <= 0x17F) {
    // Capitals at even code points, then at odd ones (U+0139..U+0148,
    // U+0179..U+017E); U+0130, U+0138, U+0149 have no pair here.
    const bool odd_capitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (cp == 0x178) return 0xFF;
    if (cp == 0x130 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    return (cp % 2 == 1) == odd_capitals ? cp + 1 : cp;
  }
  if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  return cp;
}

// The code point of a two-byte sequence at s[i], or 0 for any other.
std::uint32_t TwoByteAt(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0xC2 || lead > 0xDF || i + 1 >= s.size()) return 0;
  const auto next = static_cast<unsigned char>(s[i + 1]);
  if ((next & 0xC0) != 0x80) return 0;
  return (static_cast<std::uint32_t>(lead & 0x1F) << 6) | (next & 0x3F);
}

// Whether the character that ends s[0, end) or starts s[end, …) (after)
// is a Latin letter: ASCII or below U+0250.
bool LatinLetterBeside(std::string_view s, std::size_t end, bool after) {
  std::size_t at = end;
  if (!after) {
    if (at == 0) return false;
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  } else if (at >= s.size()) {
    return false;
  }
  const auto c = static_cast<unsigned char>(s[at]);
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const std::uint32_t cp = TwoByteAt(s, at);
  return cp >= 0xC0 && cp < 0x250 && cp != 0xD7 && cp != 0xF7;
}

// A line's label without the marks before a link back ("« ", "< ", "← ", "... ").
std::string_view WithoutLeadingArrows(std::string_view label) {
  for (;;) {
    if (label.starts_with("\xC2\xAB") || label.starts_with("\xE2\x80\xB9")) {  // « ‹
      label.remove_prefix(2 + (label[0] == '\xE2'));
    } else if (label.starts_with("\xE2\x86\x90")) {  // ←
      label.remove_prefix(3);
    } else if (!label.empty() && (label[0] == '<' || label[0] == ' ' || label[0] == '-' ||
                                  label[0] == '.')) {
      label.remove_prefix(1);
    } else {
      return label;
    }
  }
}

// How links back to a list or on to other articles open.
constexpr std::string_view kBackLinkStarts =
    "zur\xC3\xBC" "ck zu |" "zur\xC3\xBC" "ck zum |" "zur\xC3\xBC" "ck zur |"
    "back to |" "return to |" "go back to |" "retour \xC3\xA0 |" "retour au |" "retour aux |"
    "volver a |" "volver al |" "regresar a |" "torna a |" "torna al |" "torna alla |"
    "powr\xC3\xB3t do |" "wr\xC3\xB3\xC4\x87 do |" "terug naar |" "voltar para |" "voltar ao |"
    "voltar \xC3\xA0 |"
    // on to the next article or to all of them
    "weiter zu |" "weiter zum |" "weiter zur |" "n\xC3\xA4" "chster artikel|" "vorheriger artikel|"
    "next article|" "previous article|" "article suivant|" "article pr\xC3\xA9" "c\xC3\xA9" "dent|"
    "siguiente art\xC3\xAD" "culo|" "art\xC3\xAD" "culo anterior|" "alle artikel|" "alle beitr\xC3\xA4ge|"
    "alle meldungen|" "alle nachrichten|" "all articles|" "all posts|" "all stories|"
    "tous les articles|" "todas las noticias|" "tutti gli articoli|" "tutte le notizie|"
    "wszystkie artyku\xC5\x82y|" "alle artikelen|" "alle berichten";

// How lines about the reader's session and the site's counters open.
constexpr std::string_view kStatusStarts =
    "sie sind nicht angemeldet|" "sie sind aktuell nicht eingeloggt|"
    "sie sind nicht eingeloggt|" "du bist nicht angemeldet|" "you are not logged in|"
    "you must be logged in|" "vous n'\xC3\xAAtes pas connect|" "mitglieder in diesem forum|"
    "benutzer in diesem forum|" "users browsing this forum|" "users browsing this thread|"
    "noch keine bewertung|" "no ratings yet|" "sei der erste, der|" "be the first to";

// Labels of boxes of related articles and of comments, in lower case.
constexpr std::string_view kBoxLabels =
    "czytaj tak\xC5\xBC" "e|" "czytaj te\xC5\xBC|" "zobacz tak\xC5\xBC" "e|" "zobacz te\xC5\xBC|"
    "polecamy|" "komentarze|" "podobne artyku\xC5\x82y|" "powi\xC4\x85zane artyku\xC5\x82y|"
    "potrebbe interessarti|" "ti potrebbe interessare|" "articoli simili|" "lees ook|"
    "lees meer|" "gerelateerde artikelen|" "gerelateerd|" "reacties|" "meer nieuws|"
    "leia tamb\xC3\xA9m|" "veja tamb\xC3\xA9m|" "not\xC3\xAD" "cias relacionadas|"
    "coment\xC3\xA1rios|" "artigos relacionados|"
    "\xD1\x87\xD0\xB8\xD1\x82\xD0\xB0\xD0\xB9\xD1\x82\xD0\xB5 \xD1\x82\xD0\xB0\xD0\xBA\xD0\xB6\xD0\xB5|"  // читайте также
    "\xD0\xBA\xD0\xBE\xD0\xBC\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD0\xB0\xD1\x80\xD0\xB8\xD0\xB8|"  // комментарии
    "\xD8\xA7\xD9\x82\xD8\xB1\xD8\xA3 \xD8\xA3\xD9\x8A\xD8\xB6\xD8\xA7|"  // اقرأ أيضا
    "\xD8\xA3\xD8\xAE\xD8\xA8\xD8\xA7\xD8\xB1 \xD8\xB0\xD8\xA7\xD8\xAA \xD8\xB5\xD9\x84\xD8\xA9|"  // أخبار ذات صلة
    "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xB9\xD9\x84\xD9\x8A\xD9\x82\xD8\xA7\xD8\xAA|"  // التعليقات
;

// How prompts to support or join open, and lines of an article's
// particulars, in lower case.
constexpr std::string_view kPromptStarts =
    "wesprzyj nas|" "wspieraj nas|" "soutenez-nous|" "soutenez |" "ap\xC3\xB3yanos|"
    "sostienici|" "steun ons|" "apoie |" "wenn ihnen unser artikel gefallen hat|"
    "wenn ihnen dieser artikel gefallen hat|" "wenn ihnen der artikel gefallen hat|"
    "wenn dir der artikel gefallen hat|" "wenn dir dieser artikel gefallen hat|"
    "if you liked this|" "if you like this|" "si vous avez aim\xC3\xA9|"
    "si te gust\xC3\xB3|" "si te ha gustado|" "ti \xC3\xA8 piaciuto|"
    "werden sie mitglied|" "werde mitglied|" "hazte miembro|" "devenez membre|"
    "zapisz si\xC4\x99 do|" "iscriviti alla|" "inscrivez-vous \xC3\xA0|"
    // an article's particulars
    "ver\xC3\xB6" "ffentlicht in|" "ver\xC3\xB6" "ffentlichung:|" "originalartikel:|"
    "publi\xC3\xA9 le |" "publi\xC3\xA9 dans |" "publicado el |" "publicado en |"
    "pubblicato il |" "pubblicato in |" "gepubliceerd op |" "data publikacji|"
    "auteur :|" "auteur:|" "autore:";

// Marks of the news agencies that close a report after an editor's
// initials.
constexpr std::string_view kAgencies[] = {"/pap", "/kna", "/epd", "/apa", "/ansa", "/efe",
                                          "/sda", "/ats"};

// Marks of notices, as written.
constexpr std::string_view kNoticeMarks[] = {
    "korzystamy z cookies", "korzysta z plik\xC3\xB3w cookie", "u\xC5\xBCywamy plik\xC3\xB3w cookie",
    "utilizziamo i cookie", "utilizza i cookie", "utilizza cookie", "gebruikt cookies",
    "maakt gebruik van cookies", "usamos cookies", "utiliza cookies",
    "n'engagent que leur", "n\xE2\x80\x99" "engagent que leur",
    "gibt die Meinung des Autors wieder", "gibt die Meinung der Autorin wieder",
    "Angaben ohne Gew\xC3\xA4hr", "do not necessarily reflect", "no reflejan necesariamente",
    "no refleja necesariamente", "ne refl\xC3\xA8tent pas n\xC3\xA9" "cessairement"};

// Whether label opens with one of the entries of a list, or with whole
// is one: entries apart by '|', kept in one string so that a table costs
// its letters only.
bool OpensWithAny(std::string_view label, std::string_view list, bool whole = false) {
  // Most labels open with no entry, which a filter of the list (built the
  // first time it is asked about, in each thread) tells from a few bytes.
  const WordFilter& filter = FilterOfList(list, '|');
  if (!(whole ? filter.MayBe(label) : filter.MayOpen(label))) return false;
  for (std::size_t from = 0; from < list.size();) {
    std::size_t end = list.find('|', from);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(from, end - from);
    if (!entry.empty() && (whole ? label == entry : label.starts_with(entry))) return true;
    from = end + 1;
  }
  return false;
}

// Whether none of the eight bytes at p is a capital or may open one: all
// ASCII and none of A to Z, or none ASCII and none a two-byte lead (which
// Han text, the most of what is lowered, never holds).
bool NothingToLower(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  const std::uint64_t high = w & kHigh;
  if (high == 0) {  // ASCII: a byte from 'A' up, but below '['
    return ((w + 0x3F * kOnes) & ~(w + 0x25 * kOnes) & kHigh) == 0;
  }
  if (high != kHigh) return false;
  const std::uint64_t lead = (w & (0xE0 * kOnes)) ^ (0xC0 * kOnes);  // 0 for 110xxxxx
  return ((lead - kOnes) & ~lead & kHigh) == 0;
}

}  // namespace

std::string LabelLower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    while (i + 8 <= out.size() && NothingToLower(out.data() + i)) i += 8;
    if (i >= out.size()) break;
    const auto c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 0x20);
      continue;
    }
    // Only the lead byte of a two-byte character opens a capital: Han
    // characters and continuation bytes are passed at once.
    if (c < 0xC2 || c > 0xDF) continue;
    const std::uint32_t cp = TwoByteAt(out, i);
    if (cp == 0) continue;
    const std::uint32_t small = SmallLetter(cp);
    // Every small letter of these is two bytes long too.
    out[i] = static_cast<char>(0xC0 | (small >> 6));
    out[i + 1] = static_cast<char>(0x80 | (small & 0x3F));
    ++i;
  }
  return out;
}

std::size_t InvisibleAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == 0xC2) return i + 1 < s.size() && s[i + 1] == '\xAD' ? 2 : 0;  // soft hyphen
  if ((c != 0xE2 && c != 0xEF) || i + 2 >= s.size()) return 0;
  const unsigned code = (static_cast<unsigned char>(s[i + 1]) << 8) | static_cast<unsigned char>(s[i + 2]);
  if (c == 0xEF) return code == 0xBBBF ? 3 : 0;                 // U+FEFF
  if (code == 0x808B || code == 0x81A0) return 3;                // U+200B, U+2060
  if (code == 0x808C || code == 0x808D) {                        // ZWNJ, ZWJ
    return LatinLetterBeside(s, i, false) && LatinLetterBeside(s, i + 3, true) ? 3 : 0;
  }
  return 0;
}

bool IsBackLink(std::string_view label) {
  if (label.size() > 60) return false;
  return OpensWithAny(WithoutLeadingArrows(label), kBackLinkStarts);
}

bool IsStatusLine(std::string_view label) {
  if (label.size() > 100) return false;
  if (label.starts_with("(")) label.remove_prefix(1);
  return OpensWithAny(label, kStatusStarts);
}

bool IsBoxLabelInMoreLanguages(std::string_view label) {
  return OpensWithAny(label, kBoxLabels, true);
}

bool IsPromptInMoreLanguages(std::string_view label) {
  return label.size() <= 300 && OpensWithAny(label, kPromptStarts);
}

bool EndsWithAgency(std::string_view label) {
  if (label.size() > 40) return false;
  for (std::string_view agency : kAgencies) {
    if (!label.ends_with(agency)) continue;
    // Initials or an agency before the mark, one word: "aja/pap", "kna/epd".
    const std::size_t before = label.size() - agency.size();
    if (before == 0 || before > 12) return false;
    for (std::size_t k = 0; k < before; ++k) {
      if (label[k] == ' ' || label[k] == '.') return false;
    }
    return true;
  }
  return false;
}

std::span<const std::string_view> NoticeMarksInMoreLanguages() { return kNoticeMarks; }

}  // namespace quillet::documents
