// Tests of the window with files, on Qt's offscreen platform: drops as a
// file manager makes them, Ctrl+O, Ctrl+S, Ctrl+Shift+C, F1, a file named on
// the command line, the messages on files that cannot be read, and the
// boxes' context menu in Chinese. What the window reads must be what
// quillet-cli --show-text prints for the same file.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include "app/main_window.h"
#include "samples/samples.h"
#include "app/field_seam.h"
#include "codec/gbk_codec.h"

namespace quillet {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a program to its end; its standard output, or a null array when it
// failed.
QByteArray Run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

// A one-page PDF holding `text` and, in its information dictionary, a
// title; pdftotext rebuilds the offsets. With extra trailer entries, such
// as an /Encrypt dictionary.
QByteArray Pdf(const QByteArray& text, const QByteArray& trailer_extra = {},
               const QByteArray& extra_objects = {}) {
  const QByteArray content = text.isEmpty() ? QByteArray() : "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET";
  return "%PDF-1.4\n"
         "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> >> >> endobj\n"
         "4 0 obj << /Length " + QByteArray::number(content.size()) + " >> stream\n" + content +
         "\nendstream endobj\n"
         "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
         "6 0 obj << /Title (The ferry) >> endobj\n" + extra_objects +
         "trailer << /Root 1 0 R /Info 6 0 R" + trailer_extra + " >>\n"
         "%%EOF\n";
}

// The files the tests drop, made once: a DOCX and a web page by pandoc from
// articles of the benchmark corpus, a PDF, and files that cannot be read.
class Fixtures {
 public:
  Fixtures() {
    const QString corpus = QStringLiteral(QUILLET_SOURCE_DIR "/bench/corpus/");
    MakeWithPandoc(corpus + "zh_battery.txt", QStringLiteral("battery.docx"), {});
    MakeWithPandoc(corpus + "en_ferry.txt", QStringLiteral("ferry.html"), {QStringLiteral("-s")});
    WriteAll(Path("ferry.pdf"), Pdf("Ferry opens today, on time."));
    WriteAll(Path("scan.pdf"), Pdf(QByteArray()));
    // Locked with a user password that is not empty: the stored check value
    // matches no password pdftotext can try.
    WriteAll(Path("locked.pdf"),
             Pdf("Secret.", " /Encrypt 7 0 R /ID [<0123456789abcdef0123456789abcdef> <0123456789abcdef0123456789abcdef>]",
                 "7 0 obj << /Filter /Standard /V 1 /R 2 /P -4 "
                 "/O <" + QByteArray(64, 'a') + "> /U <" + QByteArray(64, 'b') + "> >> endobj\n"));
    Run(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(QUILLET_SOURCE_DIR "/tests/office/make_encrypted_docx.py"), Path("locked.docx")});
    // A Word 97 file, by its compound-file header and stream name alone.
    WriteAll(Path("old.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0') +
                                  QByteArray("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24) + QByteArray(64, '\0'));
    WriteAll(Path("binary.dat"), QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00 binary", 17));
    // A DOCX whose document part is not well-formed XML.
    Run(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1]) as good, "
                        "zipfile.ZipFile(sys.argv[2], 'w') as bad:\n"
                        "    for item in good.infolist():\n"
                        "        data = good.read(item)\n"
                        "        if item.filename == 'word/document.xml': data = data[:len(data) // 2]\n"
                        "        bad.writestr(item, data)\n"),
         Path("battery.docx"), Path("broken.docx")});
    WriteAll(Path("notes.txt"), "A line of notes.\n");
    // Characters GBK does not hold, in a document's title and text and in a
    // text file: what the boxes show must keep them.
    const QByteArray written =
        "The ferry „Möwe“ sailed again on Monday, the first ferry since the storm 🚢.\n\n"
        "Engineers checked the ferry and the pier at Ærøskøbing before the first crossing; "
        "the 한국어 guide said the ferry was sound.\n\n"
        "The ferry company said every crossing would run on time from now on, café included.\n";
    WriteAll(Path("written.txt"), written);
    WriteAll(Path("written.md"), written);
    Run(QStringLiteral("/usr/bin/pandoc"),
        {QStringLiteral("-f"), QStringLiteral("markdown-smart"), QStringLiteral("--metadata"),
         QStringLiteral("title=„Möwe“ 한국어 ferry ⛴ back"), QStringLiteral("-o"),
         Path("written.docx"), Path("written.md")});
    // Every character from the blank up, surrogates aside, 64 to a line.
    QString every;
    int on_line = 0;
    for (char32_t c = 0x20; c <= 0x10FFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      every += QString::fromUcs4(&c, 1);
      if (++on_line == 64) {
        every += u'\n';
        on_line = 0;
      }
    }
    WriteAll(Path("every.txt"), every.toUtf8() + '\n');
    // Over the 16 MiB a text may have, without writing it: a sparse file.
    QFile big(Path("big.txt"));
    if (big.open(QIODevice::WriteOnly)) big.resize(qint64{17} << 20);
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QString dir() const { return dir_.path(); }

 private:
  void MakeWithPandoc(const QString& article, const QString& name, QStringList options) {
    // The corpus holds the title on its first line, then the paragraphs.
    const QList<QByteArray> lines = ReadAll(article).split('\n');
    QByteArray markdown;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      if (!lines[i].isEmpty()) markdown += lines[i] + "\n\n";
    }
    const QString source = dir_.filePath(QStringLiteral("source.md"));
    WriteAll(source, markdown);
    options << QStringLiteral("-f") << QStringLiteral("markdown-smart") << QStringLiteral("--metadata")
            << QStringLiteral("title=") + QString::fromUtf8(lines[0]) << QStringLiteral("-o")
            << dir_.filePath(name) << source;
    Run(QStringLiteral("/usr/bin/pandoc"), options);
  }

  QTemporaryDir dir_;
};

// The title and article that quillet-cli --show-text prints for a file.
struct ShownText {
  QString title;
  QString article;
};

ShownText CliShowText(const QString& path) {
  const QString out = QString::fromUtf8(Run(QStringLiteral(QUILLET_CLI_PATH),
                                            {QStringLiteral("--show-text"), path}));
  const qsizetype gap = out.indexOf(QStringLiteral("\n\n"));
  return gap < 0 ? ShownText{} : ShownText{out.left(gap), out.mid(gap + 2)};
}

QMimeData* UriList(const QStringList& paths, bool with_plain_text) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) {
    urls.push_back(path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
  }
  data->setUrls(urls);
  // Files managers put the paths beside the list as text.
  if (with_plain_text) data->setText(paths.join(u'\n'));
  return data;
}

// A drag as a file manager makes it, entering target and dropped on its
// centre, offering a copy or a move. Returns the action the drop took, or
// IgnoreAction when it was refused.
Qt::DropAction Drop(QWidget* target, const QMimeData* data) {
  const QPoint pos = target->rect().center();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(pos), offered, data, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(Qt::MoveAction);  // what a plain drag proposes
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// An HTTP server on loopback, in the test's thread, that answers each path
// it was given with its status, type and body, and holds every other
// request open without an answer.
class PageServer : public QObject {
 public:
  bool Listen() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    return server_.listen(QHostAddress::LocalHost);
  }
  void Serve(const QByteArray& path, const QByteArray& status, const QByteArray& type,
             const QByteArray& body) {
    answers_[path] = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body;
  }
  QString Url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
  }
  const QList<QByteArray>& requests() const { return requests_; }

 private:
  void Answer(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    const QByteArray path = request.split(' ').value(1);
    requests_ << path;
    if (!answers_.contains(path)) return;
    socket->write(answers_[path]);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QMap<QByteArray, QByteArray> answers_;
  QList<QByteArray> requests_;
};

}  // namespace

class MainWindowFilesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Fixtures> files_;
  std::unique_ptr<MainWindow> window_;

  template <typename T = QWidget>
  T* Control(const char* name) {
    return window_->findChild<T*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
  }
  QLineEdit* TitleBox() { return Control<QLineEdit>("标题框"); }
  QPlainTextEdit* ContentBox() { return Control<QPlainTextEdit>("内容框"); }
  QPlainTextEdit* OutputBox() { return Control<QPlainTextEdit>("编辑框1"); }
  // Where a drop lands: the window itself, or the place a box takes it.
  QWidget* DropTarget(const QString& where) {
    if (where == QLatin1String("title box")) return TitleBox();
    if (where == QLatin1String("article box")) return ContentBox()->viewport();
    if (where == QLatin1String("summary box")) return OutputBox()->viewport();
    return window_.get();
  }
  // The texts of the message boxes the window shows, which are closed; the
  // window is active again, as when the user closes a box.
  QStringList TakeMessages() {
    QStringList texts;
    for (QMessageBox* box : window_->findChildren<QMessageBox*>()) {
      texts << box->text();
      delete box;
    }
    window_->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(window_.get())); }();
    return texts;
  }
  void WaitForReading() { QTRY_VERIFY_WITH_TIMEOUT(!window_->reading(), 60000); }

 private slots:
  void initTestCase() {
    // The pages are on loopback: no proxy from the environment in between.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
      qunsetenv(name);
    }
    files_ = std::make_unique<Fixtures>();
    QVERIFY(QFile::exists(files_->Path("battery.docx")));
    QVERIFY(QFile::exists(files_->Path("ferry.html")));
  }
  void cleanupTestCase() { files_.reset(); }
  void init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    window_.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  }

  // Every format, dropped with the MIME data file managers send, onto the
  // boxes and the rest of the window: the title and article that
  // quillet-cli reads, the summary box emptied, the file taken as a copy.
  void dropReadsTheFileAsTheCommandLineDoes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("with_plain_text");
    QTest::newRow("DOCX on the article box, uri-list alone")
        << "battery.docx" << "article box" << false;
    QTest::newRow("DOCX on the title box, uri-list and text")
        << "battery.docx" << "title box" << true;
    QTest::newRow("web page on the window, uri-list and text") << "ferry.html" << "window" << true;
    QTest::newRow("PDF on the summary box, uri-list alone") << "ferry.pdf" << "summary box" << false;
  }
  void dropReadsTheFileAsTheCommandLineDoes() {
    QFETCH(QString, file);
    QFETCH(QString, where);
    QFETCH(bool, with_plain_text);
    const QString path = files_->Path(file.toUtf8().constData());
    const ShownText expected = CliShowText(path);
    QVERIFY(!expected.title.isEmpty());
    QVERIFY(expected.article.size() > 20);

    QTest::keyClick(Control<QPushButton>("摘要"), Qt::Key_Space);
    QVERIFY(!OutputBox()->toPlainText().isEmpty());
    std::unique_ptr<QMimeData> data(UriList({path}, with_plain_text));
    QCOMPARE(Drop(DropTarget(where), data.get()), Qt::CopyAction);
    WaitForReading();
    QCOMPARE(TakeMessages(), QStringList());
    QCOMPARE(TitleBox()->text(), expected.title);
    QString article = ContentBox()->toPlainText();
    if (!article.endsWith(u'\n')) article += u'\n';
    QCOMPARE(article, expected.article);
    QCOMPARE(OutputBox()->toPlainText(), QString());
  }

  // The boxes show what was read as written, every character kept, as
  // quillet-cli --show-text prints it; the summary made of them is the one
  // quillet-cli makes of the same file, byte for byte. A file with no title
  // of its own leaves the title box as it was, here empty, as the command
  // line's title is.
  void readTextIsShownAsWrittenAndSummarisedAsTheCommandLineDoes_data() {
    QTest::addColumn<QString>("file");
    for (const char* file : {"written.docx", "written.txt", "battery.docx", "ferry.html", "ferry.pdf"}) {
      QTest::newRow(file) << file;
    }
  }
  void readTextIsShownAsWrittenAndSummarisedAsTheCommandLineDoes() {
    QFETCH(QString, file);
    const QString path = files_->Path(file.toUtf8().constData());
    const ShownText expected = CliShowText(path);
    QVERIFY(!expected.article.isEmpty());
    TitleBox()->clear();
    std::unique_ptr<QMimeData> data(UriList({path}, true));
    Drop(ContentBox()->viewport(), data.get());
    WaitForReading();
    QCOMPARE(TakeMessages(), QStringList());
    QCOMPARE(TitleBox()->text(), expected.title);
    QCOMPARE(ContentBox()->toPlainText(), expected.article);

    QTest::mouseClick(Control<QPushButton>("摘要"), Qt::LeftButton);
    const QByteArray summary = QByteArray::fromStdString(FieldToUtf8(window_->fields().output));
    QVERIFY(!summary.isEmpty());
    QCOMPARE(summary + '\n', Run(QStringLiteral(QUILLET_CLI_PATH), {path}));
    QCOMPARE(OutputBox()->toPlainText().toUtf8(), summary);
  }

  // Every character a text file may hold is shown as written but for the
  // few that a text box would give back as something else than the
  // summary's field has (line and paragraph separators, the no-break
  // space), which are shown as the field has them.
  void everyCharacterIsShownAsWritten() {
    const QString path = files_->Path("every.txt");
    QString expected = CliShowText(path).article;
    QVERIFY(expected.size() > 1000000);
    for (const char16_t c : {u'\u00A0', u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
      QVERIFY(expected.contains(QChar(c)));
      expected.replace(QChar(c), FromField(ToField(QString(QChar(c)))));
    }
    std::unique_ptr<QMimeData> data(UriList({path}, false));
    Drop(window_.get(), data.get());
    WaitForReading();
    QCOMPARE(TakeMessages(), QStringList());
    const QString shown = ContentBox()->toPlainText();
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (shown[i] != expected[i]) {
        QFAIL(qPrintable(QStringLiteral("U+%1 shown as U+%2")
                             .arg(expected[i].unicode(), 4, 16, QLatin1Char('0'))
                             .arg(shown[i].unicode(), 4, 16, QLatin1Char('0'))));
      }
    }
  }

  // Ctrl+Z in each box brings back what the drop replaced; a document with
  // no title of its own leaves the title box as it was.
  void undoAfterADropBringsBackWhatWasThere() {
    const QString title = TitleBox()->text();
    const QString article = ContentBox()->toPlainText();
    std::unique_ptr<QMimeData> data(UriList({files_->Path("battery.docx")}, true));
    Drop(ContentBox()->viewport(), data.get());
    WaitForReading();
    QVERIFY(TitleBox()->text() != title);
    QVERIFY(ContentBox()->toPlainText() != article);
    QTest::keyClick(TitleBox(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ContentBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TitleBox()->text(), title);
    QCOMPARE(ContentBox()->toPlainText(), article);

    data.reset(UriList({files_->Path("notes.txt")}, false));
    Drop(window_.get(), data.get());
    WaitForReading();
    QCOMPARE(TitleBox()->text(), title);
    QCOMPARE(ContentBox()->toPlainText(), QStringLiteral("A line of notes.\n"));
    QTest::keyClick(ContentBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ContentBox()->toPlainText(), article);
  }

  // Text alone, as dragged from another program's selection, goes into the
  // box it is dropped on, as before; nothing is read.
  void droppedPlainTextGoesIntoTheBox() {
    QMimeData data;
    data.setText(QStringLiteral("拖进来的文字"));
    ContentBox()->clear();
    QVERIFY(Drop(ContentBox()->viewport(), &data) != Qt::IgnoreAction);
    QCOMPARE(window_->reading(), false);
    QCOMPARE(ContentBox()->toPlainText(), QStringLiteral("拖进来的文字"));
    QCOMPARE(TakeMessages(), QStringList());
  }

  // Several files: the first is read, a message says the others were not.
  void severalFilesReadTheFirstAndSayWhichWereNot() {
    std::unique_ptr<QMimeData> data(UriList(
        {files_->Path("notes.txt"), files_->Path("battery.docx"), files_->Path("ferry.pdf")}, true));
    Drop(window_.get(), data.get());
    WaitForReading();
    QCOMPARE(ContentBox()->toPlainText(), QStringLiteral("A line of notes.\n"));
    const QStringList messages = TakeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("notes.txt")) &&
                 messages[0].contains(QStringLiteral("other 2 were not read")),
             qPrintable(messages[0]));
  }

  // A file that cannot be read leaves the boxes as they were and says in
  // the user's language what it is and what to do.
  void unreadableFileSaysWhatToDo_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("binary file") << "binary.dat" << "en"
                                 << QStringList{"binary.dat", "not text", "save the file"};
    QTest::newRow("binary file, Chinese") << "binary.dat" << "zh"
                                          << QStringList{"binary.dat", "不是", "另存为"};
    QTest::newRow("damaged DOCX") << "broken.docx" << "en"
                                  << QStringList{"broken.docx", "as DOCX", "save it again"};
    QTest::newRow("missing file") << "gone.txt" << "en"
                                  << QStringList{"gone.txt", "No such file", "still there"};
    QTest::newRow("too large") << "big.txt" << "en"
                               << QStringList{"big.txt", "17825792 bytes", "16 MiB", "a part of it"};
    QTest::newRow("too large, Chinese") << "big.txt" << "zh"
                                        << QStringList{"big.txt", "太大", "16 MiB"};
    QTest::newRow("scanned PDF") << "scan.pdf" << "en"
                                 << QStringList{"scan.pdf", "no text layer", "OCR"};
    QTest::newRow("scanned PDF, Chinese") << "scan.pdf" << "zh"
                                          << QStringList{"scan.pdf", "文字层", "OCR"};
    QTest::newRow("encrypted PDF") << "locked.pdf" << "en"
                                   << QStringList{"locked.pdf", "encrypted", "unencrypted copy"};
    QTest::newRow("encrypted PDF, Chinese") << "locked.pdf" << "zh"
                                            << QStringList{"locked.pdf", "加密", "未加密"};
    QTest::newRow("encrypted DOCX") << "locked.docx" << "en"
                                    << QStringList{"locked.docx", "is encrypted", "save a copy without one"};
    QTest::newRow("encrypted DOCX, Chinese") << "locked.docx" << "zh"
                                             << QStringList{"locked.docx", "加密的文件", "未加密"};
    QTest::newRow("Word 97 document") << "old.doc" << "en"
                                      << QStringList{"old.doc", "not text", "save it as DOCX"};
  }
  void unreadableFileSaysWhatToDo() {
    QFETCH(QString, file);
    QFETCH(QString, language);
    QFETCH(QStringList, said);
    if (language == QLatin1String("zh")) QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString title = TitleBox()->text();
    const QString article = ContentBox()->toPlainText();
    std::unique_ptr<QMimeData> data(UriList({files_->Path(file.toUtf8().constData())}, true));
    QCOMPARE(Drop(ContentBox()->viewport(), data.get()), Qt::CopyAction);
    WaitForReading();
    const QStringList messages = TakeMessages();
    QCOMPARE(messages.size(), 1);
    for (const QString& part : said) {
      QVERIFY2(messages[0].contains(part), qPrintable(part + QStringLiteral(" not in: ") + messages[0]));
    }
    QCOMPARE(TitleBox()->text(), title);
    QCOMPARE(ContentBox()->toPlainText(), article);
  }

  // A dropped link is fetched off the window's thread and read as the same
  // page saved as a file; a site that fails says why; Esc ends a fetch that
  // hangs at once.
  void droppedLinkIsFetched() {
    PageServer server;
    QVERIFY(server.Listen());
    server.Serve("/ferry.html", "200 OK", "text/html", ReadAll(files_->Path("ferry.html")));
    server.Serve("/gone", "404 Not Found", "text/html", "<html><body>gone</body></html>");
    const ShownText expected = CliShowText(files_->Path("ferry.html"));

    std::unique_ptr<QMimeData> data(UriList({server.Url("/ferry.html")}, true));
    QCOMPARE(Drop(ContentBox()->viewport(), data.get()), Qt::CopyAction);
    WaitForReading();
    QCOMPARE(TakeMessages(), QStringList());
    QCOMPARE(TitleBox()->text(), expected.title);
    QString article = ContentBox()->toPlainText();
    if (!article.endsWith(u'\n')) article += u'\n';
    QCOMPARE(article, expected.article);

    data.reset(UriList({server.Url("/gone")}, false));
    Drop(window_.get(), data.get());
    WaitForReading();
    const QStringList messages = TakeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(server.Url("/gone")) && messages[0].contains(QStringLiteral("404")),
             qPrintable(messages[0]));
    QCOMPARE(TitleBox()->text(), expected.title);

    // A server that takes the request and never answers.
    data.reset(UriList({server.Url("/silent")}, false));
    Drop(window_.get(), data.get());
    QTRY_VERIFY(server.requests().contains("/silent"));
    QVERIFY(window_->reading());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QTest::keyClick(TitleBox(), Qt::Key_Escape);
    QCOMPARE(window_->reading(), false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(window_->isVisible());
    QCOMPARE(TitleBox()->text(), expected.title);
    QCOMPARE(TakeMessages(), QStringList());
  }

  // Esc while a file is read abandons it: the boxes stay as they were when
  // the reader ends, and the busy pointer is gone. The stand-in pdftotext
  // takes a second.
  void escAbandonsAReading() {
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("pdftotext"));
    QVERIFY(WriteAll(program, "#!/bin/sh\nsleep 1\nexec /usr/bin/pdftotext \"$@\"\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    const QString article = ContentBox()->toPlainText();
    std::unique_ptr<QMimeData> data(UriList({files_->Path("ferry.pdf")}, false));
    Drop(window_.get(), data.get());
    QVERIFY(window_->reading());
    QCOMPARE(QGuiApplication::overrideCursor() != nullptr, true);
    QTest::keyClick(ContentBox(), Qt::Key_Escape);
    QCOMPARE(window_->reading(), false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(window_->isVisible());
    QTest::qWait(2000);
    qputenv("PATH", path);
    QCOMPARE(ContentBox()->toPlainText(), article);
    QCOMPARE(TakeMessages(), QStringList());
  }

  // Ctrl+O asks the dialog with the formats read as filters, then reads
  // the file chosen as a drop does; a cancelled dialog changes nothing.
  void ctrlOReadsTheFileChosen() {
    QString filters;
    QString chosen = files_->Path("ferry.html");
    window_->SetFileDialogs(
        [&](QWidget*, const QString&, const QString&, const QString& asked) {
          filters = asked;
          return chosen;
        },
        nullptr);
    QTest::keyClick(ContentBox(), Qt::Key_O, Qt::ControlModifier);
    WaitForReading();
    for (const char* pattern : {"*.txt", "*.html", "*.docx", "*.odt", "*.epub", "*.pdf", "*.rtf",
                                "*.mht", "*.md", "All files (*)"}) {
      QVERIFY2(filters.contains(QString::fromUtf8(pattern)), pattern);
    }
    const ShownText expected = CliShowText(chosen);
    QCOMPARE(TitleBox()->text(), expected.title);

    chosen.clear();
    QTest::keyClick(TitleBox(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(window_->reading(), false);
    QCOMPARE(TitleBox()->text(), expected.title);
  }

  // Ctrl+S writes the summary as UTF-8 under the name the title suggests;
  // Ctrl+Shift+C copies it; with no summary both say so.
  void ctrlSSavesAndCtrlShiftCCopiesTheSummary() {
    QString suggested;
    const QString target = files_->Path("saved summary.txt");
    window_->SetFileDialogs(nullptr, [&](QWidget*, const QString&, const QString& name, const QString&) {
      suggested = name;
      return target;
    });
    TitleBox()->setText(QStringLiteral("电池/工厂: 投产"));
    QTest::keyClick(OutputBox(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TakeMessages().size(), 1);
    QVERIFY(!QFile::exists(target));

    QTest::mouseClick(Control<QPushButton>("摘要"), Qt::LeftButton);
    const QString summary = OutputBox()->toPlainText();
    QVERIFY(!summary.isEmpty());
    QTest::keyClick(OutputBox(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("电池 工厂 投产.txt"));
    QCOMPARE(ReadAll(target), summary.toUtf8() + '\n');
    QCOMPARE(TakeMessages(), QStringList());

    QApplication::clipboard()->clear();
    QTest::keyClick(TitleBox(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), summary);
  }

  // F1: the help in both languages, with the shortcuts and the formats.
  void f1ShowsTheHelp() {
    QTest::keyClick(ContentBox(), Qt::Key_F1);
    auto* help = window_->findChild<QMessageBox*>(QStringLiteral("help"));
    QVERIFY(help != nullptr);
    for (const char* part : {"Ctrl+O", "Ctrl+S", "Ctrl+Shift+C", "F1", "快捷键", "Shortcuts", "DOCX",
                             "PDF", "RTF", "MHTML", "Markdown", "man quillet"}) {
      QVERIFY2(help->text().contains(QString::fromUtf8(part)), part);
    }
    delete help;
  }

  // The layout stays as it was: no menu bar, no new control in sight.
  void filesAddNoControl() {
    QStringList shown;
    for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) shown << child->objectName();
    }
    shown.sort();
    QCOMPARE(shown, (QStringList{"内容框", "按钮1", "按钮2", "按钮3", "摘要", "标签1", "标签2",
                                 "标签4", "标题框", "组合框1", "编辑框1"}));
  }

  // `quillet FILE` starts with the file read.
  void startWithAFileReadsIt() {
    window_.reset();
    const QString path = files_->Path("battery.docx");
    const ShownText expected = CliShowText(path);
    QString title;
    QTimer::singleShot(0, this, [&] {
      MainWindow* window = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<MainWindow*>(w); m && m->isVisible()) window = m;
      }
      QVERIFY(window != nullptr);
      QTRY_VERIFY_WITH_TIMEOUT(!window->reading(), 60000);
      title = window->findChild<QLineEdit*>(QStringLiteral("标题框"))->text();
      // A picture of the window with the document read, for a person.
      QVERIFY(window->grab().save(QStringLiteral(QUILLET_SHOT_DIR "/quillet-window-document.png")));
      window->close();
    });
    QApplication::setQuitOnLastWindowClosed(true);
    QCOMPARE(RunMainWindow(StartMode::kNormal, {path}), 0);
    QCOMPARE(title, expected.title);
  }

  // --help and --version print and end without a display; an unknown
  // option is an error.
  void helpAndVersionNeedNoDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromUtf8(name));
    const QByteArray help = Run(QStringLiteral(QUILLET_APP_PATH), {QStringLiteral("--help")}, env);
    QVERIFY2(help.startsWith("Usage: quillet"), help.constData());
    QVERIFY(help.contains("Ctrl+O"));
    const QByteArray version = Run(QStringLiteral(QUILLET_APP_PATH), {QStringLiteral("--version")}, env);
    QCOMPARE(version, QByteArray("quillet " QUILLET_VERSION "\n"));

    // A window without a display says so and fails, rather than abort.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILLET_APP_PATH), {files_->Path("notes.txt")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("no display"));

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILLET_APP_PATH), {QStringLiteral("--bogus")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("unknown option '--bogus'"));
  }

  // Where the interface is Chinese, the boxes' context menu is too.
  void contextMenuSpeaksTheUsersLanguage() {
    QTranslator* translator = InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY(translator != nullptr);
    std::unique_ptr<QMenu> menu(TitleBox()->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QVERIFY2(texts.join(u' ').contains(QStringLiteral("复制")), qPrintable(texts.join(u' ')));
    menu.reset(TitleBox()->createStandardContextMenu());
    QVERIFY(menu->actions().size() > 2);
    QVERIFY(!menu->actions()[0]->text().contains(QStringLiteral("撤")));
  }
};

}  // namespace quillet

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quillet::MainWindowFilesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_files_test.moc"
