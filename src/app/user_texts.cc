/*
 * Turns the outcome of reading an article, and the window's other fixed texts, into strings in
 * Chinese when the locale's language is Chinese and in English otherwise. Each text goes through
 * Say, which picks one of two UTF-8 literals by SpeaksChinese. ReadProblemMessage switches on the
 * read's problem and, for a link that gave no page, hands off to FetchProblemMessage, which
 * chooses its advice by the fetch code. Names, reasons and counts are put into placeholders with
 * QString::arg. HelpText takes no locale and puts both languages into one HTML string.
 */
#include "app/user_texts.h"

#include <cstddef>
#include <iterator>

namespace quillet {

namespace {

using documents::InputFormat;

// A text in the interface's language.
QString Say(const QLocale& locale, const char* chinese, const char* english) {
  // Both literals must be UTF-8; the choice rests only on the language, so a Chinese locale of any
  // script or country gets the Chinese text.
  return QString::fromUtf8(SpeaksChinese(locale) ? chinese : english);
}

// Names a format inside messages; the Latin-script names read the same in both languages, and any
// format not listed here falls to the default and is called text.
QString FormatName(InputFormat format, const QLocale& locale) {
  switch (format) {
    case InputFormat::kHtml:
      return Say(locale, "网页", "a web page");
    case InputFormat::kDocx:
      return QStringLiteral("DOCX");
    case InputFormat::kOdt:
      return QStringLiteral("ODT");
    case InputFormat::kEpub:
      return QStringLiteral("EPUB");
    case InputFormat::kPdf:
      return QStringLiteral("PDF");
    case InputFormat::kRtf:
      return QStringLiteral("RTF");
    case InputFormat::kMhtml:
      return Say(locale, "保存的网页（MHTML）", "a saved web page (MHTML)");
    case InputFormat::kMarkdown:
      return QStringLiteral("Markdown");
    default:
      return Say(locale, "文本", "text");
  }
}

// Both lists name the same nine formats in the same order as the help text; the kNotText message
// puts one of them in to say what Quillet reads.
const char kFormatsChinese[] =
    "纯文本、网页（HTML）、DOCX、ODT、EPUB、PDF、RTF、保存的网页（MHTML）和 Markdown";
const char kFormatsEnglish[] =
    "plain text, web pages (HTML), DOCX, ODT, EPUB, PDF, RTF, saved web pages (MHTML) and "
    "Markdown";

// A link that gave no page: the fetcher's reason, and what to do, which
// depends on whether the network or the site is at fault.
QString FetchProblemMessage(const ArticleRead& read, const QString& name, const QString& reason,
                            const QLocale& locale) {
  using front::NoteCode;
  const NoteCode code = read.fetch_code;
  // These five codes count as the network's fault and get the advice to check the connection; any
  // other fetch code gets the advice to save the page from a browser.
  const bool network = code == NoteCode::kNameNotFound || code == NoteCode::kConnectionRefused ||
                       code == NoteCode::kTimedOut || code == NoteCode::kFetchFailed ||
                       code == NoteCode::kTlsFailure;
  const QString what_to_do =
      network ? Say(locale, "请检查链接地址和网络连接，或者稍后再试。",
                    "Check the address and the network connection, or try again later.")
              : Say(locale, "请在浏览器中打开该网页，把它保存为文件，再把文件拖到窗口上。",
                    "Open the page in a browser, save it as a file, and drop that file onto "
                    "the window.");
  // %1 is the link's name, %2 the fetcher's reason and %3 the advice, which starts on a line of
  // its own.
  return Say(locale, "无法取得“%1”：%2。\n%3", "Quillet could not fetch “%1”: %2.\n%3")
      .arg(name, reason, what_to_do);
}

}  // namespace

bool SpeaksChinese(const QLocale& locale) { return locale.language() == QLocale::Chinese; }

QString ReadProblemMessage(const ArticleRead& read, const QString& name, const QLocale& locale) {
  // The reason is taken as UTF-8 by pointer and size, so it needs no terminating zero, and an
  // empty reason gives an empty string.
  const QString reason = QString::fromUtf8(read.reason.data(), static_cast<qsizetype>(read.reason.size()));
  switch (read.problem) {
    case ArticleProblem::kUnreadable:
      // The two-argument arg fills %1 and %2 in one pass, so a file name that itself holds "%2"
      // stays as it is instead of taking the reason.
      return Say(locale, "无法打开“%1”：%2。\n请确认文件仍在原处，并且您有权读取它。",
                 "Quillet cannot open “%1”: %2.\nCheck that the file is still there and that "
                 "you may read it.")
          .arg(name, reason);
    case ArticleProblem::kTooLarge:
      return Say(locale, "“%1”太大，没有读取：%2。\n请只打开其中的一部分（例如把要摘要的文章另存为一个文件）。",
                 "“%1” was not read: %2.\nOpen a part of it instead (save the article you "
                 "want summarised as a file of its own).")
          .arg(name, reason);
    case ArticleProblem::kNotText:
      return Say(locale,
                 "“%1”不是 Quillet 能读的文本：%2。\nQuillet 读取%3；请把文件另存为其中一种格式再打开。",
                 "“%1” is not text that Quillet can read: %2.\nQuillet reads %3; save the "
                 "file in one of these formats and open it again.")
          .arg(name, reason,
               QString::fromUtf8(SpeaksChinese(locale) ? kFormatsChinese : kFormatsEnglish));
    // Arguments fill placeholders by number, not by where they stand, so %3 takes the format's
    // name though it comes before %2 in the English sentence.
    case ArticleProblem::kDocument:
      return Say(locale,
                 "无法把“%1”作为 %3 读取：%2。\n文件可能已损坏：请在制作它的程序中打开并重新保存（或另存为纯文本），再打开新的文件。",
                 "Quillet cannot read “%1” as %3: %2.\nThe file may be damaged: open it in "
                 "the program that made it and save it again (or as plain text), then open "
                 "that copy.")
          .arg(name, reason, FormatName(read.format, locale));
    case ArticleProblem::kEncryptedPdf:
      return Say(locale,
                 "“%1”是加密的 PDF，没有密码无法读取。\n请用密码打开它，另存一份未加密的副本，再打开该副本。",
                 "“%1” is an encrypted PDF, which cannot be read without its password.\n"
                 "Open it with the password, save an unencrypted copy, and open that copy.")
          .arg(name);
    case ArticleProblem::kEncrypted:
      return Say(locale,
                 "“%1”是加密的文件，没有密码无法读取。\n请用密码打开它，另存一份未加密的副本，再打开该副本。",
                 "“%1” is encrypted, and cannot be read without its password.\n"
                 "Open it with the password, save a copy without one, and open that copy.")
          .arg(name);
    case ArticleProblem::kScannedPdf:
      return Say(locale,
                 "“%1”是没有文字层的 PDF（扫描件？）。\n需要先做文字识别（OCR，例如用 ocrmypdf），再打开识别后的文件。",
                 "“%1” is a PDF with no text layer (a scan?).\nIt needs OCR first (with "
                 "ocrmypdf, for instance); then open the file that gives.")
          .arg(name);
    case ArticleProblem::kNoText:
      return Say(locale, "“%1”（%2）里没有可以摘要的文字。",
                 "“%1” (%2) holds no text to summarise.")
          .arg(name, FormatName(read.format, locale));
    case ArticleProblem::kFetch:
      return FetchProblemMessage(read, name, reason, locale);
    case ArticleProblem::kNone:
      break;
  }
  // Reached for kNone and for any value the switch does not list; the caller gets an empty string.
  return QString();
}

// A count of exactly 1 takes the singular sentence; any other count uses the plural with the
// number, so 3 gives "the other 3 were not read".
QString OthersNotReadMessage(const QString& first, qsizetype others, const QLocale& locale) {
  // Said as the first is being read, before anyone knows how that goes.
  if (others == 1) {
    return Say(locale, "只读取“%1”：窗口一次只处理一篇文章，另一个没有读取。",
               "Quillet reads only “%1”: the window takes one article at a time, so the "
               "other one was not read.")
        .arg(first);
  }
  return Say(locale, "只读取“%1”：窗口一次只处理一篇文章，其余 %2 个没有读取。",
             "Quillet reads only “%1”: the window takes one article at a time, so the "
             "other %2 were not read.")
      .arg(first)
      .arg(others);
}

QString NotAFileMessage(const QString& what, const QLocale& locale) {
  return Say(locale, "无法读取“%1”：它既不是本机上的文件，也不是 http(s) 链接。",
             "Quillet cannot read “%1”: it is neither a file on this computer nor an "
             "http(s) link.")
      .arg(what);
}

QString NoSummaryMessage(const QLocale& locale) {
  // The English text also names the button in Chinese, 开始摘要, the same words the Chinese text uses.
  return Say(locale, "还没有摘要：请先按“开始摘要”。",
             "There is no summary yet: press 开始摘要 first.");
}

QString SaveFailedMessage(const QString& name, const QString& reason, const QLocale& locale) {
  return Say(locale, "无法保存“%1”：%2。\n请换一个文件夹或文件名再试。",
             "Quillet cannot save “%1”: %2.\nTry another folder or name.")
      .arg(name, reason);
}

QString OpenDialogCaption(const QLocale& locale) {
  return Say(locale, "打开文章", "Open an article");
}

QString SaveDialogCaption(const QLocale& locale) {
  return Say(locale, "保存摘要", "Save the summary");
}

// Filters are separated by ";;" and each carries its patterns in parentheses, the form Qt's file
// dialogs take; the first gathers every extension the later ones list, and the last lets any file
// be picked.
QString OpenDialogFilters(const QLocale& locale) {
  return Say(locale,
             "文章 (*.txt *.text *.md *.markdown *.html *.htm *.xhtml *.docx *.odt *.epub *.pdf "
             "*.rtf *.mht *.mhtml);;"
             "纯文本 (*.txt *.text);;网页 (*.html *.htm *.xhtml);;保存的网页 (*.mht *.mhtml);;"
             "Word 文档 (*.docx);;OpenDocument 文本 (*.odt);;EPUB 电子书 (*.epub);;"
             "PDF (*.pdf);;RTF (*.rtf);;Markdown (*.md *.markdown);;所有文件 (*)",
             "Articles (*.txt *.text *.md *.markdown *.html *.htm *.xhtml *.docx *.odt *.epub "
             "*.pdf *.rtf *.mht *.mhtml);;"
             "Plain text (*.txt *.text);;Web pages (*.html *.htm *.xhtml);;"
             "Saved web pages (*.mht *.mhtml);;"
             "Word documents (*.docx);;OpenDocument text (*.odt);;EPUB books (*.epub);;"
             "PDF (*.pdf);;RTF (*.rtf);;Markdown (*.md *.markdown);;All files (*)");
}

QString SaveDialogFilters(const QLocale& locale) {
  return Say(locale, "文本文件 (*.txt);;所有文件 (*)", "Text files (*.txt);;All files (*)");
}

// Both languages sit in the caption at once, as the help takes no locale.
QString HelpCaption() { return QStringLiteral("Quillet 帮助 / Help"); }

QString HelpText() {
  // A table, so that the keys line up whatever their width in the font; the
  // text is fixed, nothing a user or a file gives is put into it.
  const auto section = [](const char* heading, const char* const (*rows)[2], std::size_t count,
                          const char* after) {
    QString html = QStringLiteral("<p><b>%1</b></p><table cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(QString::fromUtf8(heading));
    for (std::size_t i = 0; i < count; ++i) {
      html += QStringLiteral("<tr><td style=\"padding-right:12px\">%1</td><td>%2</td></tr>")
                  .arg(QString::fromUtf8(rows[i][0]), QString::fromUtf8(rows[i][1]));
    }
    return html + QStringLiteral("</table><p>%1</p>").arg(QString::fromUtf8(after));
  };
  static const char* const kChinese[][2] = {
      {"Ctrl+O", "打开文章文件"},
      {"Ctrl+S", "把摘要保存为 UTF-8 文本文件"},
      {"Ctrl+Shift+C", "复制摘要"},
      {"Ctrl+Z", "撤销（清空、例文或读入文件之后也可以）"},
      {"F1", "本帮助"},
      {"Esc", "取消正在读取的文件或链接；否则关闭窗口"},
  };
  static const char* const kEnglish[][2] = {
      {"Ctrl+O", "open an article file"},
      {"Ctrl+S", "save the summary as a UTF-8 text file"},
      {"Ctrl+Shift+C", "copy the summary"},
      {"Ctrl+Z", "undo (also after clearing, a sample or a file read)"},
      {"F1", "this help"},
      {"Esc", "cancel a file or link being read; otherwise close the window"},
  };
  // std::size gives each table's row count, six here, so a row added to a table needs no count
  // changed by hand; the Chinese section comes first and the English one follows.
  return section("快捷键", kChinese, std::size(kChinese),
                 "也可以把文件或 http(s) 链接拖到窗口上，或用 quillet 文件 启动。<br>"
                 "可读格式：纯文本（UTF-8、GBK、GB18030、UTF-16）、网页（HTML）、DOCX、ODT、"
                 "EPUB、PDF、RTF、保存的网页（MHTML）、Markdown。<br>"
                 "手册：man quillet；命令行：man quillet-cli。") +
         section("Shortcuts", kEnglish, std::size(kEnglish),
                 "Files and http(s) links can also be dropped onto the window, or given: "
                 "quillet FILE.<br>"
                 "Formats read: plain text (UTF-8, GBK, GB18030, UTF-16), web pages (HTML), "
                 "DOCX, ODT, EPUB, PDF, RTF, saved web pages (MHTML), Markdown.<br>"
                 "Manual: man quillet; the command line: man quillet-cli.");
}

}  // namespace quillet
