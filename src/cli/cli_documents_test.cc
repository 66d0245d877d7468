// Runs quillet-cli on documents rather than text files: web pages, DOCX,
// ODT and EPUB made by pandoc from the benchmark's articles must give the
// plain text's summary and title; hostile files are refused with a clear
// message in bounded time and memory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_util.h"

namespace quillet {
namespace {

using nlohmann::json;
using testing::ProcessResult;
using testing::RunCli;
using testing::RunProcess;

namespace fs = std::filesystem;

// A folder of its own in the temporary folder, removed with its files.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quillet-docs-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A benchmark article: its title line and its paragraphs, one a line.
struct Article {
  std::string title;
  std::vector<std::string> paragraphs;
};

Article LoadArticle(const std::string& name) {
  std::istringstream in(ReadFile(fs::path(QUILLET_SOURCE_DIR) / "bench" / "corpus" / name));
  Article article;
  std::string line;
  std::getline(in, article.title);
  while (std::getline(in, line)) {
    if (!line.empty()) article.paragraphs.push_back(line);
  }
  return article;
}

json Parse(const ProcessResult& result) {
  EXPECT_EQ(result.exit_status, 0) << result.err;
  return json::parse(result.out);
}

TEST(CliDocumentsTest, PandocDocumentsGiveThePlainTextsSummaryAndTitle) {
  TempDir dir;
  for (const char* name : {"en_ferry.txt", "en_library.txt", "zh_battery.txt", "zh_harvest.txt"}) {
    const Article article = LoadArticle(name);
    const fs::path text = dir.path() / "article.txt";
    std::string plain;
    std::string markdown;
    for (const std::string& p : article.paragraphs) {
      plain += p + "\n";
      markdown += p + "\n\n";
    }
    WriteFile(text, plain);
    const fs::path source = dir.path() / "article.md";
    WriteFile(source, markdown);
    const json expected = Parse(RunCli({"--title", article.title, "--json", text.string()}));
    for (const char* format : {"html", "docx", "odt", "epub"}) {
      const fs::path document = dir.path() / (std::string("article.") + format);
      std::vector<std::string> pandoc = {"/usr/bin/pandoc", "-f", "markdown-smart",
                                         "--metadata", "title=" + article.title,
                                         "-o", document.string(), source.string()};
      if (std::string(format) == "html") pandoc.insert(pandoc.begin() + 1, "-s");
      const ProcessResult made = RunProcess(pandoc);
      ASSERT_EQ(made.exit_status, 0) << made.err;
      json got = Parse(RunCli({"--json", document.string()}));
      EXPECT_EQ(got["format"], format);
      EXPECT_EQ(got["title"], article.title) << name << " " << format;
      got.erase("format");
      got.erase("title");
      EXPECT_EQ(got, expected) << name << " as " << format;
    }
  }
}

TEST(CliDocumentsTest, ShowTextPrintsWhatIsSummarised) {
  const testing::TempFile page(
      "<!doctype html><html><head><title>Ferry opens | Daily</title></head><body>"
      "<nav><a href='/'>Home</a></nav><article><h1>Ferry opens</h1>"
      "<p>The ferry crossed the bay, quickly.</p><p>\xE6\x96\xB0\xE8\x88\xB9\xE5\xBC\x80"
      "\xE9\x80\x9A\xE3\x80\x82</p></article><footer>(c) Daily</footer></body></html>");
  ProcessResult result = RunCli({"--show-text", page.path()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Ferry opens\n\nThe ferry crossed the bay, quickly.\n\xE6\x96\xB0\xE8\x88\xB9"
            "\xE5\xBC\x80\xE9\x80\x9A\xE3\x80\x82\n");
  result = RunCli({"--show-text", "-e", "gbk", page.path()});
  EXPECT_EQ(result.out.substr(result.out.size() - 11), "\xD0\xC2\xB4\xAC\xBF\xAA\xCD\xA8\xA1\xA3\n");
  // A title given wins over the page's.
  result = RunCli({"--show-text", "--title", "Mine", page.path()});
  EXPECT_TRUE(result.out.starts_with("Mine\n\nThe ferry")) << result.out;

  // Plain text: as given, and --json keeps today's members.
  const testing::TempFile text("<p>Tags in a text file stay words.</p>\n");
  result = RunCli({"--show-text", "--title", "T", text.path()});
  EXPECT_EQ(result.out, "T\n\n<p>Tags in a text file stay words.</p>\n");
  const json plain = Parse(RunCli({"--json", text.path()}));
  EXPECT_FALSE(plain.contains("format"));
  // Forced: the page read as text keeps its tags.
  result = RunCli({"--show-text", "--input-format", "text", page.path()});
  EXPECT_NE(result.out.find("<nav>"), std::string::npos);
}

// What GBK cannot hold (accents it folds, Korean, the low-9 quotation
// mark, an emoji) is shown as written; the summary runs on the GBK text as
// ever, with its note, so a text file of what --show-text printed gives the
// same summary.
TEST(CliDocumentsTest, ShowTextKeepsWhatGbkCannotHold) {
  const std::string title = "Datenschutzerkl\xC3\xA4rung \xE2\x80\x93 \xED\x95\x9C\xEA\xB5\xAD";
  const std::string body =
      "Die Datenschutzerkl\xC3\xA4rung gilt f\xC3\xBCr alle Nutzer der Stra\xC3\x9F" "e, "
      "seit dem ersten Montag im M\xC3\xA4rz, und die Stadt hat sie am Morgen ver\xC3\xB6" "ffentlicht.\n"
      "Sie sagte: \xE2\x80\x9E" "Das ist gut\xE2\x80\x9C und lachte \xF0\x9F\x98\x80 sehr laut, "
      "als die F\xC3\xA4hre zum ersten Mal \xC3\xBC" "ber die Bucht fuhr und alle klatschten.\n"
      "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\xAC\xB8\xEC\x9E\xA5. The ferry crossed the bay "
      "on Monday with its first passengers.\n";
  std::string paragraphs;
  for (std::size_t start = 0; start < body.size();) {
    const std::size_t end = body.find('\n', start);
    paragraphs += "<p>" + body.substr(start, end - start) + "</p>";
    start = end + 1;
  }
  const testing::TempFile page("<!doctype html><html><head><meta charset=utf-8><title>" + title +
                               "</title></head><body><article><h1>" + title + "</h1>" +
                               paragraphs + "</article></body></html>");
  const ProcessResult shown = RunCli({"--show-text", page.path()});
  EXPECT_EQ(shown.exit_status, 0) << shown.err;
  EXPECT_EQ(shown.out, title + "\n\n" + body);
  EXPECT_EQ(shown.err, "");  // nothing shown was replaced

  const ProcessResult summary = RunCli({page.path()});
  const testing::TempFile text(shown.out);
  const ProcessResult from_text = RunCli({"--title-line", text.path()});
  EXPECT_EQ(summary.out, from_text.out);
  EXPECT_NE(summary.out.find("Datenschutzerklarung"), std::string::npos) << summary.out;
  EXPECT_NE(summary.err.find("GBK cannot hold replaced"), std::string::npos) << summary.err;
  EXPECT_EQ(Parse(RunCli({"--json", page.path()}))["title"], title);
  // GBK output can only show the GBK text.
  const ProcessResult gbk = RunCli({"--show-text", "-e", "gbk", page.path()});
  EXPECT_NE(gbk.out.find("Datenschutzerklarung"), std::string::npos);
  EXPECT_NE(gbk.err.find("GBK cannot hold replaced"), std::string::npos) << gbk.err;
}

// A zip archive made by Python's zipfile: members given as name=text, or
// name=@N for N MiB of spaces.
void MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& members) {
  std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n";
  for (const auto& [name, text] : members) {
    if (text.starts_with("@")) {
      script += "with z.open(" + json(name).dump() + ", 'w', force_zip64=True) as f:\n"
                "    for _ in range(" + text.substr(1) + "): f.write(b' ' * (1 << 20))\n";
    } else {
      script += "z.writestr(" + json(name).dump() + ", " + json(text).dump() + ")\n";
    }
  }
  script += "z.close()\n";
  const ProcessResult made = RunProcess({"/usr/bin/python3", "-c", script, path.string()});
  ASSERT_EQ(made.exit_status, 0) << made.err;
}

TEST(CliDocumentsTest, HostileFilesAreRefusedWithAClearMessage) {
  TempDir dir;
  const fs::path bomb = dir.path() / "bomb.docx";
  MakeZip(bomb, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "@200"}});
  EXPECT_LT(fs::file_size(bomb), 1u << 20);
  ProcessResult result = RunCli({bomb.string()});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("zip bomb"), std::string::npos) << result.err;

  const fs::path entities = dir.path() / "entities.docx";
  std::string lol = "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c) {
    lol += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
  }
  lol += "]><w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>&j;</w:t></w:r></w:p></w:body></w:document>";
  MakeZip(entities, {{"word/document.xml", lol}});
  result = RunCli({entities.string()});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("entity expansion"), std::string::npos) << result.err;

  // Nesting a parser would take deeper than browsers keep is refused.
  std::string deep = "<!doctype html><title>Deep</title>";
  for (int i = 0; i < 100000; ++i) deep += i % 2 ? "<div>" : "<span>";
  deep += "<p>The text at the bottom.</p>";
  const fs::path deep_page = dir.path() / "deep.html";
  WriteFile(deep_page, deep);
  result = RunCli({"--show-text", deep_page.string()});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("deep.html: nested too deeply (100001; the limit is 512)"),
            std::string::npos)
      << result.err;

  // A 50 MB page of 850,000 paragraphs is refused before it is parsed;
  // one over the file limit is refused unread.
  std::string big = "<!doctype html><title>Big</title><body>";
  const std::string paragraph = "<p>The same sentence of a long page, again and again.</p>\n";
  while (big.size() < 50'000'000) big += paragraph;
  const fs::path big_page = dir.path() / "big.html";
  WriteFile(big_page, big);
  result = RunCli({"--json", big_page.string()});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("too many elements (862071; the limit is 200000)"), std::string::npos)
      << result.err;
  result = RunCli({"--max-file-size", "16", big_page.string()});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("too large (50000"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("the limit is 16 MiB"), std::string::npos) << result.err;

  // A zip that is none of the formats stays refused.
  const fs::path other = dir.path() / "other.zip";
  MakeZip(other, {{"readme.txt", "hello"}});
  result = RunCli({other.string()});
  EXPECT_EQ(result.exit_status, 2);
}

std::string Repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The shapes that once held the reader for seconds to minutes (the parser's
// time grows with the square of an element's attributes and of the
// nesting) are refused from a scan of the bytes, each with the limit it
// passes (bench/hostile_documents.sh times them).
TEST(CliDocumentsTest, HostilePageShapesAreRefusedByTheirLimit) {
  TempDir dir;
  const std::string head = "<!doctype html><html><head><title>H</title></head><body>";
  std::string many_attributes = head + "<div";
  for (int i = 0; i < 100'000; ++i) many_attributes += " a" + std::to_string(i) + "=1";
  many_attributes += ">x</div>";
  std::string reopened = head + "<p>";
  for (int i = 0; i < 60; ++i) reopened += "<b id=" + std::to_string(i) + ">";
  reopened += "</p>" + Repeat("<p>x</p>", 5000);
  const struct {
    const char* name;
    std::string page;
    std::string message;
  } cases[] = {
      {"attributes.html", many_attributes,
       "an element with too many attributes (100000; the limit is 256)"},
      {"nested.html", head + Repeat("<div>", 100'000), "nested too deeply (100000; the limit is 512)"},
      {"inline.html", head + Repeat("<b><i>", 200'000), "too many elements (400004; the limit is 200000)"},
      {"elements.html", head + Repeat("<p>x</p>", 250'009),
       "too many elements (250013; the limit is 200000)"},
      // Formatting left open is made again in every paragraph after it.
      {"reopened.html", reopened, "too many elements (305065; the limit is 200000)"},
      {"merged.html", head + Repeat("<html " + Repeat("a ", 200) + ">", 2),
       "an element with too many attributes (400; the limit is 256)"},
  };
  for (const auto& c : cases) {
    const fs::path page = dir.path() / c.name;
    WriteFile(page, c.page);
    const ProcessResult result = RunCli({"--json", page.string()});
    EXPECT_EQ(result.exit_status, 2) << c.name;
    EXPECT_EQ(result.err, "quillet-cli: " + page.string() + ": " + c.message + "\n") << c.name;
  }
  // The same shapes within the limits are read.
  const fs::path fine = dir.path() / "fine.html";
  WriteFile(fine, head + "<p>" + Repeat("<div>", 500) + "The ferry crossed the bay." +
                      Repeat("</div>", 500) + "</p>");
  const ProcessResult result = RunCli({"--show-text", fine.string()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "H\n\nThe ferry crossed the bay.\n");
}

// RTF, a saved web page and Markdown are read as their text; the files no
// reader reads are named with what to do.
TEST(CliDocumentsTest, MoreFormatsReadOrNamed) {
  TempDir dir;
  const auto show = [&](const std::string& name, const std::string& bytes,
                        std::vector<std::string> options = {}) {
    WriteFile(dir.path() / name, bytes);
    options.insert(options.begin(), "--show-text");
    options.push_back((dir.path() / name).string());
    return RunCli(options);
  };
  // GBK by \ansicpg936, \uN escapes, the title from \info, a picture left out.
  ProcessResult result = show(
      "gbk.rtf",
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
      "{\\info{\\title \\'d0\\'c2\\'b4\\'ac}}\\f0 \\'d0\\'c2\\'b4\\'ac\\'bf\\'aa\\'cd\\'a8"
      "\\u12290?\\par{\\pict\\pngblip 89504e47}Ferry \\u8217?s day.\\par}");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out,
            "\xE6\x96\xB0\xE8\x88\xB9\n\n\xE6\x96\xB0\xE8\x88\xB9\xE5\xBC\x80\xE9\x80\x9A"
            "\xE3\x80\x82\nFerry \xE2\x80\x99s day.\n");
  // Markdown: the syntax gone, front matter dropped, the first heading the
  // title with --title-line.
  result = show("notes.md",
                "---\ntitle: x\n---\n# Ferry opens\n\nThe **ferry** crossed [the bay](/bay).\n",
                {"--title-line"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "Ferry opens\n\nThe ferry crossed the bay.\n");
  // A saved page: the HTML part, quoted-printable, read as a web page.
  result = show("saved.mht",
                "From: <Saved by Blink>\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/related; type=\"text/html\"; boundary=\"b\"\r\n\r\n"
                "--b\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                "<html><head><title>Ferry opens</title></head><body><article><p class=3D\"x\">"
                "The ferry crossed the bay, on =\r\ntime.</p></article></body></html>\r\n--b--\r\n");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "Ferry opens\n\nThe ferry crossed the bay, on time.\n");

  std::string ole = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0');
  const auto with_stream = [&](std::string_view stream) {
    std::string bytes = ole;
    for (char c : stream) bytes += std::string{c, '\0'};
    return bytes + std::string(64, '\0');
  };
  const fs::path odt = dir.path() / "locked.odt";
  MakeZip(odt, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                {"META-INF/manifest.xml",
                 "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                 "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                {"content.xml", "\x01\x02 encrypted bytes"}});
  const std::string encrypted =
      "this document is encrypted: open it with its password and save a copy without one";
  const struct {
    std::string name;
    std::string bytes;
    std::string message;
  } refused[] = {
      {"old.doc", with_stream("WordDocument"),
       "a Word 97 document: save it as DOCX, or convert it with "
       "`soffice --headless --convert-to docx`"},
      {"locked.docx", with_stream("EncryptedPackage"), encrypted},
      {"locked.odt", ReadFile(odt), encrypted},
      // The same two as LibreOffice writes them (a password set on saving;
      // Word 97 as its format).
      {"saved-locked.odt", ReadFile(fs::path(QUILLET_SOURCE_DIR) / "tests" / "office" / "locked-libreoffice.odt"),
       encrypted},
      {"saved.doc", ReadFile(fs::path(QUILLET_SOURCE_DIR) / "tests" / "office" / "word97-libreoffice.doc"),
       "a Word 97 document: save it as DOCX, or convert it with `soffice --headless --convert-to docx`"},
      {"picture.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
       "an SVG image, not a document: save its text as plain text to summarise it"},
  };
  for (const auto& r : refused) {
    result = show(r.name, r.bytes);
    EXPECT_EQ(result.exit_status, 2) << r.name;
    EXPECT_EQ(result.err, "quillet-cli: " + (dir.path() / r.name).string() + ": " + r.message + "\n")
        << r.name;
  }
}

// Word's non-breaking hyphen, and the character U+2011, are a hyphen; a
// tracked move is read at its new place only.
TEST(CliDocumentsTest, DocxHyphensAndMovesReadAsShown) {
  TempDir dir;
  const fs::path docx = dir.path() / "moved.docx";
  MakeZip(docx, {{"word/document.xml",
                  "<w:document xmlns:w=\"w\"><w:body>"
                  "<w:p><w:r><w:t>A well</w:t><w:noBreakHyphen/><w:t>known non\xE2\x80\x91stop ferry.</w:t></w:r></w:p>"
                  "<w:p><w:moveFrom><w:r><w:t>Moved away.</w:t></w:r></w:moveFrom></w:p>"
                  "<w:p><w:moveTo><w:r><w:t>Moved here.</w:t></w:r></w:moveTo></w:p>"
                  "</w:body></w:document>"}});
  ProcessResult result = RunCli({"--show-text", "--title", "T", docx.string()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "T\n\nA well-known non-stop ferry.\nMoved here.\n");
  // A title taken from the first heading is its text as shown too.
  const fs::path titled = dir.path() / "titled.docx";
  MakeZip(titled, {{"word/document.xml",
                    "<w:document xmlns:w=\"w\"><w:body>"
                    "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t>Non</w:t><w:noBreakHyphen/>"
                    "<w:t>stop ferries</w:t></w:r><w:del><w:r><w:delText> cancelled</w:delText></w:r></w:del>"
                    "<w:moveFrom><w:r><w:t> today</w:t></w:r></w:moveFrom></w:p>"
                    "<w:p><w:r><w:t>They sail all night.</w:t></w:r></w:p>"
                    "</w:body></w:document>"}});
  result = RunCli({"--show-text", titled.string()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "Non-stop ferries\n\nThey sail all night.\n");
  // So is an ODT's: its note is not read.
  const fs::path odt = dir.path() / "titled.odt";
  MakeZip(odt, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                {"content.xml",
                 "<office:document-content xmlns:office=\"o\" xmlns:text=\"t\"><office:body><office:text>"
                 "<text:h text:outline-level=\"1\">Ferries<text:note><text:note-body><text:p>A note.</text:p>"
                 "</text:note-body></text:note> return</text:h><text:p>They sail all night.</text:p>"
                 "</office:text></office:body></office:document-content>"}});
  result = RunCli({"--show-text", odt.string()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "Ferries return\n\nThey sail all night.\n");
}

// A PDF of one page holding the text "Ferry opens today, on time." and the
// title in its information dictionary; pdftotext rebuilds the offsets.
const char kPdf[] =
    "%PDF-1.4\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    "/Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
    "4 0 obj << /Length 58 >> stream\n"
    "BT /F1 12 Tf 72 700 Td (Ferry opens today, on time.) Tj ET\n"
    "endstream endobj\n"
    "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
    "6 0 obj << /Title (The ferry) >> endobj\n"
    "trailer << /Root 1 0 R /Info 6 0 R >>\n"
    "%%EOF\n";

TEST(CliDocumentsTest, PdfThroughPdftotextWithinItsLimits) {
  TempDir dir;
  const fs::path pdf = dir.path() / "ferry.pdf";
  WriteFile(pdf, kPdf);
  ProcessResult result = RunCli({"--show-text", pdf.string()});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "The ferry\n\nFerry opens today, on time.\n");

  // Stand-ins for pdftotext found first on PATH: one that never ends, one
  // that fails; and none at all.
  const fs::path bin = dir.path() / "bin";
  fs::create_directory(bin);
  const std::string old_path = getenv("PATH");
  const auto with_program = [&](const std::string& script) {
    WriteFile(bin / "pdftotext", "#!/bin/sh\n" + script);
    fs::permissions(bin / "pdftotext", fs::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    ProcessResult r = RunCli({"--pdf-time-limit", "1", pdf.string()});
    setenv("PATH", old_path.c_str(), 1);
    return r;
  };
  result = with_program("exec sleep 60\n");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("time limit of 1 seconds"), std::string::npos) << result.err;
  result = with_program("echo broken >&2; exit 3\n");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("exit status 3"), std::string::npos) << result.err;
  setenv("PATH", bin.string().c_str(), 1);
  fs::remove(bin / "pdftotext");
  result = RunCli({pdf.string()});
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("poppler-utils"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace quillet
