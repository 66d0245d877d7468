// The main window of Quillet: the title, article and length class that a
// summary reads, the output box and status line it writes, and the four
// commands behind the buttons. The window owns the Workspace of its runs and
// binds the Workspace's window fields to its controls through a FieldSeam.
//
// A summary runs on the window's thread inside the click on 摘要. The term
// stages hand control back through Workspace::ProcessEvents, at the end of
// each pass and every few tens of milliseconds of work in between; the
// window then shows the fields that changed and lets Qt handle waiting
// events, so that every progress step is painted. While a run is on, the
// buttons are disabled and the boxes read-only, and a request to close is
// kept until the run ends.
//
// Articles also come as files and links: dropped onto the window (a file
// manager's or a browser's text/uri-list), opened with Ctrl+O, or named on
// the command line. They are read off the window's thread with the shared
// readers and fetcher; meanwhile the pointer shows that the window is busy
// and Esc abandons the reading. What
// was read replaces the title (when the document has one) and the article
// as one undoable step in each box, shown as written (every character the
// file holds) while the summary reads their GBK form as it reads pasted
// text; a file that cannot be read leaves the
// boxes as they were and a message box says why and what to do. Ctrl+S
// saves the summary, Ctrl+Shift+C copies it, F1 shows the help; none of it
// adds a control to the window.

#ifndef QUILLET_APP_MAIN_WINDOW_H_
#define QUILLET_APP_MAIN_WINDOW_H_

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/article_file.h"

#include "app/field_seam.h"
#include "workspace/workspace.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QTranslator;
class QPushButton;

namespace quillet {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Size of the client area; the frame adds 3 pixels at the sides and the
  // bottom and a 25-pixel title bar, for an outer size of 723 x 546.
  static constexpr int kClientWidth = 717;
  static constexpr int kClientHeight = 518;

  // Creates the window with its controls and initial contents, centred on
  // the primary screen; the caller shows it.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The commands behind 摘要, 按钮1, 按钮2 and 按钮3. Each does nothing while
  // a summary runs. What 按钮1, 按钮2 and 按钮3 write into a box is one edit
  // that Ctrl+Z in that box undoes.
  void Summarize();
  void ClearFields();
  void LoadChineseSample();
  void LoadEnglishSample();

  // Reads the first of urls (a local file or an http(s) link) into the
  // boxes as a drop does; a message says that the others were not read.
  void ReadUrls(const QList<QUrl>& urls);
  // The same for command-line arguments: paths, file: URLs or links.
  void ReadArguments(const QStringList& arguments);

  // Ctrl+O, Ctrl+S, Ctrl+Shift+C and F1.
  void OpenWithDialog();
  void SaveSummary();
  void CopySummary();
  void ShowHelp();

  // The file dialogs, which tests replace: each gets the window, a caption,
  // a suggested path and the filters, and gives the path chosen or an
  // empty text when the user cancelled.
  using FileDialog = std::function<QString(QWidget* parent, const QString& caption,
                                           const QString& suggested, const QString& filters)>;
  void SetFileDialogs(FileDialog open, FileDialog save);

  bool running() const { return running_; }
  // Whether a file or link is being read.
  bool reading() const { return reading_; }
  // The window fields as the run in progress, or the last run, holds them.
  const WindowFields& fields() const { return ws_.fields; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Takes drops of files and links on the boxes before the boxes do.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Shows the focus frame from the start (see the constructor).
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void SetRunning(bool running);
  // Workspace::ProcessEvents of the window's runs.
  void ProcessEvents();
  void CreateShortcuts();

  // Drops: whether one carries files or links, taking it, reading it.
  bool TakesDrop(const QMimeData* data) const;
  bool AcceptDrag(QDropEvent* event);
  // A reading off the window's thread, given its cancel flag.
  using ReadTask = std::function<ArticleRead(const std::atomic<bool>* cancel)>;
  void StartReading(const QString& path);
  void StartTask(const QString& name, ReadTask task);
  void CancelReading();
  void FinishReading(int generation, const ArticleRead& read);
  void ShowRead(const ArticleRead& read);
  void ShowMessage(const QString& text, bool warning = true);
  // Asks for the keyboard once a dialog or message box has closed.
  void TakeKeyboardBack();

  FileDialog open_dialog_;
  FileDialog save_dialog_;

  Workspace ws_;
  // Created in table order, which is also the order of tab stops.
  QPushButton* button3_ = nullptr;       // 按钮3
  QPushButton* button2_ = nullptr;       // 按钮2
  QLabel* label2_ = nullptr;             // 标签2
  QPushButton* start_ = nullptr;         // 摘要
  QComboBox* combo1_ = nullptr;          // 组合框1
  QLabel* label4_ = nullptr;             // 标签4
  QLabel* label3_ = nullptr;             // 标签3
  QPushButton* button1_ = nullptr;       // 按钮1
  QLabel* label1_ = nullptr;             // 标签1
  QLineEdit* title_box_ = nullptr;       // 标题框
  QPlainTextEdit* content_box_ = nullptr;  // 内容框
  QPlainTextEdit* output_box_ = nullptr;   // 编辑框1
  FieldSeam seam_;

  bool running_ = false;
  bool close_requested_ = false;
  QPointer<QWidget> focus_before_run_;

  bool reading_ = false;
  int reading_generation_ = 0;  // a reading that ends under another is dropped
  std::shared_ptr<std::atomic<bool>> reading_cancel_;
  QString reading_name_;        // the file being read, as messages name it
  // What was read while a summary ran, shown when the run ends.
  std::optional<ArticleRead> read_during_run_;
  QString last_folder_;  // where the dialogs open
};

// How the start routine begins. kNormal is the only mode of the program in
// use. kTestCloseDuringRun is a hook for the window's tests alone (the
// program takes it from the environment variable
// QUILLET_TEST_CLOSE_DURING_RUN), so that they can drive the real program
// from outside: as soon as the event loop runs, the window summarises what
// it shows, and the run's first round of event handling asks the window to
// close, as the close button would.
enum class StartMode { kNormal, kTestCloseDuringRun };

// The start routine: creates and shows the main window and runs the event
// loop until the window closes. Needs a QApplication; returns the exit code,
// 0.
// arguments are the files or links to read at once (see
// MainWindow::ReadArguments).
int RunMainWindow(StartMode mode = StartMode::kNormal, const QStringList& arguments = {});

// Loads Qt's own translations for locale (from qt6-translations-l10n), so
// that the boxes' context menus and the dialogs speak the user's language.
// Returns the translator installed, owned by the application, or null when
// there are none for locale. Needs a QCoreApplication.
QTranslator* InstallQtTranslations(const QLocale& locale);

}  // namespace quillet

#endif  // QUILLET_APP_MAIN_WINDOW_H_
