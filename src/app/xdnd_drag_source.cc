// quillet_xdnd_drag_source: a drag source for the window's tests, another X
// client that drags what a file manager drags. It shows a small window at
// the top left of the screen and, when a button is pressed on it, starts a
// drag offering the text/uri-list and text/plain given on its command line,
// a copy or a move, move proposed; the pointer is then moved and released
// from outside (xdotool), as a person would. It prints "ready" once its
// window is on the screen and, when the drag ends, the action the target
// took (copy, move, link or ignore). It then stays for a while, as a file
// manager does, since the target asks for the data after the drop, and
// exits 30 seconds after the drag or when its standard input closes after
// the drag (an input closed from the start, /dev/null, is no signal).
//
//   quillet_xdnd_drag_source [--uri URI]... [--text TEXT]

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  DragSource(QList<QUrl> urls, QString text, bool with_text)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
        urls_(std::move(urls)),
        text_(std::move(text)),
        with_text_(with_text) {
    setGeometry(0, 0, 100, 100);
    setStyleSheet(QStringLiteral("background: #3060c0"));
  }

  // Whether the drag has been made.
  bool dragged() const { return dragged_; }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // Once the window is mapped the pointer can find it.
    QTimer::singleShot(200, this, [] {
      std::puts("ready");
      std::fflush(stdout);
    });
  }

  void mousePressEvent(QMouseEvent*) override {
    if (dragged_) return;
    auto* data = new QMimeData;
    if (!urls_.isEmpty()) data->setUrls(urls_);
    if (with_text_) data->setText(text_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    const char* name = action == Qt::CopyAction   ? "copy"
                       : action == Qt::MoveAction ? "move"
                       : action == Qt::LinkAction ? "link"
                                                  : "ignore";
    dragged_ = true;
    std::printf("%s\n", name);
    std::fflush(stdout);
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
  }

 private:
  bool dragged_ = false;
  QList<QUrl> urls_;
  QString text_;
  bool with_text_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  QString text;
  bool with_text = false;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--uri")) {
      urls.push_back(QUrl(args[i + 1]));
    } else if (args[i] == QLatin1String("--text")) {
      text = args[i + 1];
      with_text = true;
    } else {
      std::fprintf(stderr, "quillet_xdnd_drag_source: unknown argument %s\n", qPrintable(args[i]));
      return 2;
    }
  }
  DragSource source(urls, text, with_text);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &source] {
    char byte;
    if (read(STDIN_FILENO, &byte, 1) <= 0) {
      input.setEnabled(false);
      if (source.dragged()) QCoreApplication::quit();
    }
  });
  source.show();
  return QApplication::exec();
}
