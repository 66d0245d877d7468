// The window's own words beyond its captions: the messages on a file or
// link it could not read, on saving, the file dialogs' captions and
// filters, and the help that F1 shows. Each message is in Chinese where
// the interface is Chinese and in English elsewhere, and carries the
// refusal as quillet-cli words it, so that both say the same thing.

#ifndef QUILLET_APP_USER_TEXTS_H_
#define QUILLET_APP_USER_TEXTS_H_

#include <QLocale>
#include <QString>

#include "app/article_file.h"

namespace quillet {

// Whether the window speaks Chinese: the language of locale (by default the
// one the system gives).
bool SpeaksChinese(const QLocale& locale = QLocale());

// What went wrong with the file named name and what to do about it; read
// must hold a problem.
QString ReadProblemMessage(const ArticleRead& read, const QString& name,
                           const QLocale& locale = QLocale());

// The message when several files or links arrive at once and only first is
// read; others is how many were left.
QString OthersNotReadMessage(const QString& first, qsizetype others,
                             const QLocale& locale = QLocale());

// Something dropped that is neither a local file nor an http(s) link.
QString NotAFileMessage(const QString& what, const QLocale& locale = QLocale());

// Saving or copying with an empty summary box.
QString NoSummaryMessage(const QLocale& locale = QLocale());

// A summary that could not be written to the file named name.
QString SaveFailedMessage(const QString& name, const QString& reason,
                          const QLocale& locale = QLocale());

QString OpenDialogCaption(const QLocale& locale = QLocale());
QString SaveDialogCaption(const QLocale& locale = QLocale());

// The open dialog's filters, ";;"-separated: every format read, each
// format, then all files.
QString OpenDialogFilters(const QLocale& locale = QLocale());

// The save dialog's filters: text files, then all files.
QString SaveDialogFilters(const QLocale& locale = QLocale());

// The help F1 shows, in both languages: the shortcuts, the formats read,
// where the manual is. HelpText is rich text (a table of the keys).
QString HelpCaption();
QString HelpText();

}  // namespace quillet

#endif  // QUILLET_APP_USER_TEXTS_H_
