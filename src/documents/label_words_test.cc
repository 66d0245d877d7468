#include "documents/label_words.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/doc_tree.h"
#include "documents/html_reader.h"
#include "documents/main_text.h"

namespace quillet::documents {
namespace {

DocumentText Extract(const std::string& body) {
  DocTree tree;
  std::string error;
  EXPECT_TRUE(ParseHtml("<!doctype html><html><head><title>Der Fährbetrieb</title></head><body>" +
                            body + "</body></html>",
                        &tree, &error))
      << error;
  return ExtractMainText(tree);
}

// Paragraphs of running text that any rule takes for an article's.
const std::string kParagraphs =
    "<p>Die neue Fähre über den Fluss fuhr am Montag zum ersten Mal, voll besetzt, und "
    "brauchte für die Strecke kaum zehn Minuten, wie der Betreiber mitteilte.</p>"
    "<p>Der Gemeinderat hatte lange über die Preise, den Fahrplan und den Anleger "
    "gestritten, bevor er dem Vorhaben im Frühjahr zustimmte.</p>";

TEST(LabelWordsTest, CapitalsOfEuropeanScriptsAreLowered) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xC3\x84hnliche Beitr\xC3\x84GE", "\xC3\xA4hnliche beitr\xC3\xA4ge"},  // Ähnliche BeiträGE
      {"\xC5\xB9R\xC3\x93" "D\xC5\x81O:", "\xC5\xBAr\xC3\xB3" "d\xC5\x82o:"},  // ŹRÓDŁO:
      {"\xC3\x9C" "BER UNS", "\xC3\xBC" "ber uns"},                            // ÜBER UNS
      {"\xC3\x89" "T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                            // ÉTÉ
      {"\xC5\xB8\xC4\x8C\xC5\xBB", "\xC3\xBF\xC4\x8D\xC5\xBC"},                 // ŸČŻ
      {"\xCE\xA3\xCE\xA7\xCE\x9F\xCE\x9B\xCE\x99\xCE\x91",
       "\xCF\x83\xCF\x87\xCE\xBF\xCE\xBB\xCE\xB9\xCE\xB1"},  // ΣΧΟΛΙΑ
      {"\xD0\x9D\xD0\x9E\xD0\x92\xD0\x9E\xD0\x81", "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x91"},  // НОВОЁ
      // Han characters, ß, × and a cut sequence pass as they are.
      {"\xE6\x96\xB0\xE9\x97\xBB ABC \xC3\x9F \xC3\x97 \xC3", "\xE6\x96\xB0\xE9\x97\xBB abc \xC3\x9F \xC3\x97 \xC3"},
  };
  for (const auto& c : cases) EXPECT_EQ(LabelLower(c.in), c.out) << c.in;
}

// Runs of lower-case ASCII and of Han text are passed eight bytes at a
// time: a capital at any place after or inside such a run is still found.
TEST(LabelWordsTest, CapitalsAmongLongRunsAreLowered) {
  const std::string han = "\xE6\x96\xB0\xE9\x97\xBB\xE6\x8A\xA5\xE9\x81\x93";  // 新闻报道
  const std::string runs[] = {"committee met on ", han + han};
  const std::string capitals[][2] = {{"A", "a"}, {"Z", "z"}, {"\xC3\x9C", "\xC3\xBC"}};
  for (const std::string& run : runs) {
    for (const auto& [capital, small] : capitals) {
      for (std::size_t at = 0; at <= run.size(); ++at) {
        // Only whole characters of the run are cut.
        if (at < run.size() && (static_cast<unsigned char>(run[at]) & 0xC0) == 0x80) continue;
        const std::string in = run.substr(0, at) + capital + run.substr(at) + "@[`{";
        const std::string out = run.substr(0, at) + small + run.substr(at) + "@[`{";
        EXPECT_EQ(LabelLower(in), out) << in;
      }
    }
  }
}

TEST(LabelWordsTest, CharactersNotSeenAreLeftOutWhereTheyCutWords) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Klima\xC2\xADwan\xC2\xAD" "del", "Klimawandel"},      // soft hyphens
      {"Donau\xE2\x80\x8B" "dampfschiff", "Donaudampfschiff"},  // zero-width space
      {"Wort\xE2\x81\xA0" "verbinder", "Wortverbinder"},        // word joiner
      {"mitten\xEF\xBB\xBFim Text", "mittenim Text"},            // byte-order mark
      {"Auf\xE2\x80\x8Clage", "Auflage"},                       // ZWNJ between Latin letters
      // Persian's non-joiner and an emoji's joiner are the text's own.
      {"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
       "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85"},
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
      {"Ein Text wie geschrieben \xE2\x80\x93 \xC2\xA0so bleibt er.",
       "Ein Text wie geschrieben \xE2\x80\x93 so bleibt er."},
  };
  for (const auto& c : cases) EXPECT_EQ(CollapseSpace(c.in), c.out) << c.in;

  // In the article's text, a word split over two elements alike.
  const DocumentText text = Extract(
      "<h2>Die F\xC3\xA4hr\xC2\xAD" "verbindung</h2>"
      "<p>Die Fluss\xC2\xAD\xC3\xBC" "ber\xC2\xAD" "querung dauert zehn Minuten, sagt der "
      "Betrei\xE2\x80\x8B<b>ber</b>, und kostet so viel wie eine Fahrt mit dem Bus in der "
      "Stadt.</p>" + kParagraphs);
  EXPECT_EQ(text.text.substr(0, text.text.find(" zehn")),
            "Die F\xC3\xA4hrverbindung\nDie Fluss\xC3\xBC" "berquerung dauert");
  EXPECT_NE(text.text.find("sagt der Betreiber,"), std::string::npos) << text.text;
}

TEST(LabelWordsTest, LabelsWithCapitalUmlautsAndAccentsLeftOut) {
  const DocumentText text = Extract(
      "<article>" + kParagraphs +
      "<div class=\"sources\">\xC5\xB9r\xC3\xB3" "d\xC5\x82o: <span>ISBnews</span></div>"
      "<div class=\"box\"><h3>\xC3\x84hnliche Beitr\xC3\xA4ge</h3>"
      "<p>Eine Br\xC3\xBC" "cke f\xC3\xBCr den Ort, die lange geplant war, wird nun doch gebaut, "
      "sagt der B\xC3\xBCrgermeister.</p></div>"
      "<p>ZUR\xC3\x9C" "CK</p></article>");
  EXPECT_EQ(text.text.find("ISBnews"), std::string::npos) << text.text;
  EXPECT_EQ(text.text.find("Br\xC3\xBC" "cke"), std::string::npos) << text.text;
  EXPECT_EQ(text.text.find("ZUR"), std::string::npos) << text.text;
  EXPECT_NE(text.text.find("Gemeinderat"), std::string::npos);
}

TEST(LabelWordsTest, LinesThatAreNoBlockOfTheirOwnAreLookedAtWhole) {
  // A line of particulars split by <br>, a link back to the list set
  // loose after the last paragraph, a reader's session line.
  const DocumentText text = Extract(
      "<div class=\"story\"><div class=\"info\">24.01.2022 11:38<br>Kategorie: "
      "<a href=\"/news\">News</a></div>" + kParagraphs +
      "<p>Er sagte:<br>Zurück zur Normalität geht es nun, nach einem langen Winter ohne "
      "Verbindung.</p>"
      "<table><tr><td>Abfahrt</td><td>24.01.2022</td></tr></table>"
      "<a href=\"/presse\">&laquo; zur\xC3\xBC" "ck zur Listenansicht</a>"
      "<div>Sie sind aktuell nicht eingeloggt.</div></div>");
  EXPECT_EQ(text.text,
            "Die neue F\xC3\xA4hre \xC3\xBC" "ber den Fluss fuhr am Montag zum ersten Mal, voll "
            "besetzt, und brauchte f\xC3\xBCr die Strecke kaum zehn Minuten, wie der Betreiber "
            "mitteilte.\n"
            "Der Gemeinderat hatte lange \xC3\xBC" "ber die Preise, den Fahrplan und den Anleger "
            "gestritten, bevor er dem Vorhaben im Fr\xC3\xBChjahr zustimmte.\n"
            "Er sagte:\n"
            "Zur\xC3\xBC" "ck zur Normalit\xC3\xA4t geht es nun, nach einem langen Winter ohne "
            "Verbindung.\n"
            "Abfahrt\n24.01.2022");
}

TEST(LabelWordsTest, LinesOfLegalLinksNoticesAndLabelsAloneLeftOut) {
  const DocumentText text = Extract(
      "<div class=\"story\">" + kParagraphs +
      "Von:"
      "<p>Keine Kommentare (Kommentare erscheinen erst nach Freigabe)</p>"
      "<p>(Alle Angaben ohne Gew\xC3\xA4hr)</p>"
      "<div><a href=\"/datenschutz\">Datenschutz</a><br><a href=\"/impressum\">Impressum</a></div>"
      "<p>Forum software \xC2\xA9 2010-2019 Example Ltd.</p>"
      "<h3>Datenschutz</h3><p>Die Daten der Fahrg\xC3\xA4ste werden nicht gespeichert, sagte die "
      "Stadt, und auch nicht an Dritte weitergegeben.</p></div>");
  EXPECT_EQ(text.text.substr(text.text.find("Der Gemeinderat")),
            "Der Gemeinderat hatte lange \xC3\xBC" "ber die Preise, den Fahrplan und den "
            "Anleger gestritten, bevor er dem Vorhaben im Fr\xC3\xBChjahr zustimmte.\n"
            "Datenschutz\n"
            "Die Daten der Fahrg\xC3\xA4ste werden nicht gespeichert, sagte die Stadt, und auch "
            "nicht an Dritte weitergegeben.");
}

// Headings that end the article head nothing: the labels of boxes whose
// links were left out. A lead set as a heading alone is kept.
TEST(LabelWordsTest, HeadingsThatHeadNothingLeftOut) {
  const DocumentText text = Extract(
      "<article>" + kParagraphs +
      "<h2>Weitere Tourentipps in Schweden</h2>"
      "<ul><li><a href=\"/a\">Kanu</a></li><li><a href=\"/b\">Wandern</a></li>"
      "<li><a href=\"/c\">Rad</a></li></ul><h3>Noch mehr Infos</h3></article>");
  EXPECT_EQ(text.text.find("Tourentipps"), std::string::npos) << text.text;
  EXPECT_EQ(text.text.find("Noch mehr"), std::string::npos) << text.text;
  EXPECT_NE(text.text.find("zustimmte."), std::string::npos) << text.text;
}

// The same habits in the languages of the other tables: box labels,
// prompts, an article's particulars, an agency's mark, a cookie notice and
// a disclaimer.
TEST(LabelWordsTest, LabelsPromptsAndNoticesInMoreLanguagesLeftOut) {
  const DocumentText text = Extract(
      "<article><p>Opublikowano: 12.03.2022</p>" + kParagraphs +
      "<p>aja/PAP</p><p>Wesprzyj nas darowizn\xC4\x85!</p>"
      "<p>Ver\xC3\xB6" "ffentlicht in Reisen &amp; Freizeit</p>"
      "<div><h3>Czytaj tak\xC5\xBC" "e</h3><p>Inny tekst o promie, kt\xC3\xB3ry kursuje po rzece, "
      "i o jego pasa\xC5\xBC" "erach, kt\xC3\xB3rzy s\xC4\x85 zadowoleni.</p></div>"
      "<div><p>Informujemy, \xC5\xBC" "e korzystamy z cookies. Zach\xC4\x99" "camy do "
      "odwiedzin, wi\xC4\x99" "cej w polityce prywatno\xC5\x9B" "ci.</p></div>"
      "<div><p>Les opinions exprim\xC3\xA9" "es n'engagent que leurs auteurs, et pas la "
      "r\xC3\xA9" "daction du journal.</p></div></article>");
  for (const char* gone : {"Opublikowano", "PAP", "Wesprzyj", "Reisen", "Inny tekst", "cookies",
                           "opinions"}) {
    EXPECT_EQ(text.text.find(gone), std::string::npos) << gone << "\n" << text.text;
  }
  EXPECT_TRUE(text.text.starts_with("Die neue F")) << text.text;
  EXPECT_TRUE(text.text.ends_with("zustimmte.")) << text.text;
  EXPECT_TRUE(EndsWithAgency("kna/epd"));
  EXPECT_FALSE(EndsWithAgency("siehe die seite unter www.example.org/apa"));
}

TEST(LabelWordsTest, BackLinksAndSessionLinesInTheTablesLanguages) {
  for (const char* line : {"zur\xC3\xBC" "ck zum newsroom", "\xC2\xAB back to overview",
                           "retour \xC3\xA0 la liste", "volver al inicio",
                           "powr\xC3\xB3t do listy", "\xE2\x86\x90 terug naar overzicht",
                           "... weiter zu \"die wortwahl\"", "alle artikel zum thema"}) {
    EXPECT_TRUE(IsBackLink(line)) << line;
  }
  EXPECT_FALSE(IsBackLink("back"));
  EXPECT_FALSE(IsBackLink("zur\xC3\xBC" "ckhaltung der zentralbank"));
  EXPECT_TRUE(IsStatusLine("(noch keine bewertungen)"));
  EXPECT_TRUE(IsStatusLine("mitglieder in diesem forum: 0 mitglieder und 2 g\xC3\xA4ste"));
  EXPECT_FALSE(IsStatusLine("sie sind herzlich eingeladen"));
}

}  // namespace
}  // namespace quillet::documents
