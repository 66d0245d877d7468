// Drops onto the window from another X client, through the X server's own
// drag-and-drop protocol (XDND) rather than events made inside the process:
// the test starts a private Xvfb, shows the window on it, and has
// quillet_xdnd_drag_source, a separate program, drag what a file manager
// drags while xdotool moves and releases the pointer. What the window reads
// must be what quillet-cli --show-text prints for the same file, as for a
// drop made of Qt events. Costs an X server's start (well under a second)
// and a second or two per drag.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"

namespace quillet {
namespace {

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Waits for process to end while the window keeps handling events, as the
// X server's drag protocol needs both ends to answer.
bool WaitWhileHandlingEvents(QProcess& process, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  return true;
}

// Runs a program to its end, handling events meanwhile; its standard output,
// or a null array when it failed.
QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000) || !WaitWhileHandlingEvents(process, 60000) ||
      process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(1000);
    qWarning() << program << arguments << process.readAllStandardError();
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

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

}  // namespace

class MainWindowXdndTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QProcess> source_;

  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  template <typename T = QWidget>
  T* Control(const char* name) {
    return window_->findChild<T*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
  }
  QLineEdit* TitleBox() { return Control<QLineEdit>("标题框"); }
  QPlainTextEdit* ContentBox() { return Control<QPlainTextEdit>("内容框"); }
  QWidget* Target(const QString& where) {
    if (where == QLatin1String("title box")) return TitleBox();
    if (where == QLatin1String("article box")) return ContentBox()->viewport();
    return window_.get();
  }
  QStringList TakeMessages() {
    QStringList texts;
    for (QMessageBox* box : window_->findChildren<QMessageBox*>()) {
      texts << box->text();
      delete box;
    }
    return texts;
  }

  // Drags from the other client onto the middle of target, offering the
  // arguments' MIME data; the action the source was told the drop took.
  // The source stays until the test ends (see cleanup), as the window asks
  // it for the data after the drop.
  QString DragOnto(QWidget* target, const QStringList& source_arguments) {
    QProcess& source = *source_;
    source.start(QStringLiteral(QUILLET_DRAG_SOURCE_PATH), source_arguments);
    if (!source.waitForStarted(10000)) return QStringLiteral("no source");
    QElapsedTimer timer;
    timer.start();
    while (!source.canReadLine() && timer.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      source.waitForReadyRead(10);
    }
    if (source.readLine().trimmed() != "ready") {
      source.kill();
      source.waitForFinished(1000);
      return QStringLiteral("source not ready");
    }
    // A press on the source starts its drag; the pointer then goes to the
    // target by steps, each one a motion the drag follows, and lets go.
    const QPoint to = target->mapToGlobal(target->rect().center());
    QStringList steps{QStringLiteral("mousemove"), QStringLiteral("50"), QStringLiteral("50"),
                      QStringLiteral("mousedown"), QStringLiteral("1"),
                      QStringLiteral("sleep"), QStringLiteral("0.3")};
    for (int i = 1; i <= 6; ++i) {
      const QPoint at = QPoint(50, 50) + (to - QPoint(50, 50)) * i / 6;
      steps << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
            << QStringLiteral("sleep") << QStringLiteral("0.1");
    }
    steps << QStringLiteral("mousemove") << QString::number(to.x() + 2) << QString::number(to.y() + 2)
          << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
          << QStringLiteral("1");
    Run(QStringLiteral("xdotool"), steps);
    timer.restart();
    while (!source.canReadLine() && timer.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      source.waitForReadyRead(10);
    }
    return QString::fromUtf8(source.readLine().trimmed());
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // A DOCX with a title, and a text whose characters GBK does not all hold.
    QVERIFY(WriteAll(Path("source.md"),
                     "The ferry crossing reopened on Monday morning after the storm.\n\n"
                     "Engineers checked the ferry and the pier for damage before the first "
                     "crossing. The ferry company said every crossing would run on time.\n"));
    Run(QStringLiteral("/usr/bin/pandoc"),
        {QStringLiteral("--metadata"), QStringLiteral("title=Ferry back after the storm"),
         QStringLiteral("-o"), Path("ferry.docx"), Path("source.md")});
    QVERIFY(QFile::exists(Path("ferry.docx")));
    QVERIFY(WriteAll(Path("written.txt"),
                     "Ein „Zitat“ über die Fähre 🚢 und 한국어 text, here the ferry sails.\n"));
  }
  void init() {
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    source_ = std::make_unique<QProcess>();
  }
  void cleanup() {
    window_.reset();
    source_->closeWriteChannel();
    if (!source_->waitForFinished(5000)) source_->kill();
    source_->waitForFinished(1000);
    source_.reset();
  }

  // A file manager's drag (text/uri-list, with the path as text/plain
  // beside it, or alone) onto a box or the window: the file is read as the
  // command line reads it, and the source is told it was copied.
  void dragFromAnotherClientReadsTheFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("with_plain_text");
    QTest::newRow("DOCX on the article box, uri-list and text")
        << "ferry.docx" << "article box" << true;
    QTest::newRow("DOCX on the title box, uri-list alone") << "ferry.docx" << "title box" << false;
    QTest::newRow("text as written on the window, uri-list and text")
        << "written.txt" << "window" << true;
  }
  void dragFromAnotherClientReadsTheFile() {
    QFETCH(QString, file);
    QFETCH(QString, where);
    QFETCH(bool, with_plain_text);
    const QString path = Path(file.toUtf8().constData());
    const ShownText expected = CliShowText(path);
    QVERIFY(!expected.article.isEmpty());
    QStringList arguments{QStringLiteral("--uri"), QUrl::fromLocalFile(path).toString()};
    if (with_plain_text) arguments << QStringLiteral("--text") << path;

    QCOMPARE(DragOnto(Target(where), arguments), QStringLiteral("copy"));
    // The source learns the action before the window has the drop.
    QTRY_COMPARE_WITH_TIMEOUT(ContentBox()->toPlainText(), expected.article, 60000);
    if (!expected.title.isEmpty()) QCOMPARE(TitleBox()->text(), expected.title);
    QCOMPARE(TakeMessages(), QStringList());
  }

  // Several files: the first is read, a message says the other was not.
  void dragOfSeveralFilesReadsTheFirst() {
    const QString first = Path("ferry.docx");
    QCOMPARE(DragOnto(window_.get(), {QStringLiteral("--uri"), QUrl::fromLocalFile(first).toString(),
                                      QStringLiteral("--uri"),
                                      QUrl::fromLocalFile(Path("written.txt")).toString(),
                                      QStringLiteral("--text"), first}),
             QStringLiteral("copy"));
    QTRY_COMPARE_WITH_TIMEOUT(TitleBox()->text(), CliShowText(first).title, 60000);
    const QStringList messages = TakeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("the other one was not read")),
             qPrintable(messages[0]));
  }

  // On an X server with no window manager the keyboard goes to no window
  // unless one asks for it: the window has it back once the help closes,
  // and its shortcuts work with keys pressed from outside.
  void keysReachTheWindowAfterADialogOnABareServer() {
    bool asked = false;
    window_->SetFileDialogs(
        [&](QWidget*, const QString&, const QString&, const QString&) {
          asked = true;
          return QString();
        },
        nullptr);
    window_->activateWindow();
    QTRY_VERIFY(window_->isActiveWindow());
    const auto key = [](const char* keys) {
      Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromUtf8(keys)});
    };
    key("F1");
    QTRY_VERIFY(window_->findChild<QMessageBox*>(QStringLiteral("help")) != nullptr);
    QTRY_VERIFY(QApplication::activeWindow() != window_.get());
    key("Return");
    QTRY_COMPARE(window_->findChild<QMessageBox*>(QStringLiteral("help")), nullptr);
    QTRY_VERIFY(window_->isActiveWindow());
    key("ctrl+o");
    QTRY_VERIFY(asked);
  }

  // A message box lying over the window is on the screen as it draws itself:
  // the root's pixels there, as the X server gives them, are the box's. (A
  // capture made with xwd -root shows such a box black: docs/testing.md
  // says why.)
  void messageBoxShowsOnTheScreen() {
    window_->ReadArguments({Path("missing.txt")});
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = window_->findChild<QMessageBox*>()) != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(window_->geometry().contains(box->geometry()));
    const auto differing = [box] {
      const QImage drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRect at = box->geometry();
      const QImage shown = QGuiApplication::primaryScreen()
                               ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
      if (shown.size() != drawn.size()) return drawn.width() * drawn.height();
      int count = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) count += shown.pixel(x, y) != drawn.pixel(x, y);
      }
      return count;
    };
    QTRY_VERIFY2(differing() * 50 < box->width() * box->height(),
                 qPrintable(QStringLiteral("%1 pixels differ").arg(differing())));
  }

  // Text alone goes into the box it is dropped on; nothing is read.
  void dragOfTextAloneGoesIntoTheBox() {
    ContentBox()->clear();
    const QString action = DragOnto(ContentBox()->viewport(),
                                    {QStringLiteral("--text"), QStringLiteral("拖进来的文字")});
    QVERIFY2(action == QLatin1String("copy") || action == QLatin1String("move"), qPrintable(action));
    QTRY_COMPARE(ContentBox()->toPlainText(), QStringLiteral("拖进来的文字"));
    QCOMPARE(window_->reading(), false);
    QCOMPARE(TakeMessages(), QStringList());
  }
};

}  // namespace quillet

namespace {

pid_t xvfb_pid = -1;

// Starts a private Xvfb, which picks a free display itself and writes its
// number on the pipe once it is listening; sets DISPLAY to it.
bool StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  xvfb_pid = fork();
  if (xvfb_pid < 0) return false;
  if (xvfb_pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

void StopXvfb() {
  if (xvfb_pid <= 0) return;
  kill(xvfb_pid, SIGTERM);
  waitpid(xvfb_pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartXvfb()) {
    std::fputs("quillet_app_xdnd_tests: could not start Xvfb\n", stderr);
    StopXvfb();
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY"}) qunsetenv(name);
  // No session bus: the xcb platform's D-Bus thread would look for one (on
  // the private display too), and libdbus keeps a buffer to the end that
  // LeakSanitizer reports as a leak.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  int status = 1;
  {
    QApplication app(argc, argv);
    quillet::MainWindowXdndTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  StopXvfb();
  return status;
}

#include "main_window_xdnd_test.moc"
