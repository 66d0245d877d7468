#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QTranslator>
#include <QtConcurrent/QtConcurrentRun>

#include "app/app_icon.h"
#include "app/user_texts.h"
#include "pipeline/summarize.h"
#include "samples/samples.h"

namespace quillet {

namespace {

const QString kCaption = QStringLiteral("Quilletv1.3");
// The initial caption of 标签3; the term stages write it with one blank.
const QString kKeywordsCaption = QStringLiteral("关键词：  ");
const char* const kLengthClasses[] = {"<200字 英文x2", "<300字 英文x2",
                                      "<400字 英文x2", "<500字 英文x2"};

// The controls' own font, and the Song-style face of 编辑框1; the first
// family that the system has wins.
QFont ControlFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

QFont SummaryFont() {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("serif")});
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(14);
  font.setWeight(QFont::Normal);
  return font;
}

QFont ContactFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setItalic(true);
  return font;
}

void SetColours(QWidget* box, const QColor& text) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Base, Qt::white);
  box->setPalette(palette);
}

QPlainTextEdit* MultiLineBox(QWidget* parent, Qt::ScrollBarPolicy vertical) {
  auto* box = new QPlainTextEdit(parent);
  box->setVerticalScrollBarPolicy(vertical);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setTabChangesFocus(true);
  box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  return box;
}

// Replaces the whole text of a box as one step of its undo history, so that
// Ctrl+Z in the box brings back what a stray click or key on 清空 or a sample
// button wiped; setText, setPlainText and clear() would drop the history
// with the text. The box then shows its text from the start, as a freshly
// set text would. An unchanged text adds no step that undoes nothing.
void ReplaceText(QLineEdit* box, const QString& text) {
  if (box->text() != text) {
    box->selectAll();
    box->insert(text);
  }
  box->setCursorPosition(0);
}

void ReplaceText(QPlainTextEdit* box, const QString& text) {
  if (box->toPlainText() != text) {
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
  }
  box->moveCursor(QTextCursor::Start);
}

// What a box shows of a title or article read from a file: the text as
// written, every character the file holds, so long as the summary's run,
// reading the box back into its field as it reads pasted text, gets the
// very field quillet-cli summarises. A text box gives back the line and
// paragraph separators (U+2028, U+2029) and the two characters it keeps
// for frames (U+FDD0, U+FDD1) as line breaks, where the field has what GBK
// makes of them, and the no-break space as a blank: those few are shown as
// the field has them. Should the text as written still not come back as the
// field, the box shows the field.
QString ShownText(const std::string& written, const GbkText& field) {
  QString shown = QString::fromUtf8(written.data(), static_cast<qsizetype>(written.size()));
  for (const char16_t c : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1', u'\u00A0'}) {
    if (shown.contains(QChar(c))) shown.replace(QChar(c), FromField(ToField(QString(QChar(c)))));
  }
  return ToField(shown) == field ? shown : FromField(field);
}

QLabel* Label(QWidget* parent, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // a field may hold "<b>" and the like
  label->setText(text);
  return label;
}

// A push button that Enter presses when it has the focus, as Space does. A
// button made auto-default would take Enter too, but styles draw such a
// button with a default frame that this window's buttons do not have.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
      if (!event->isAutoRepeat()) click();
      event->accept();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QPushButton* Button(QWidget* parent, const QString& caption) {
  auto* button = new PushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

void Place(QWidget* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromUtf8(name));
  control->setGeometry(left, top, width, height);
}

bool IsLink(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// How messages name what was dropped: a file by its path, anything else as
// written.
QString NameOf(const QUrl& url) {
  return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                           : url.toDisplayString();
}

// The summary's file name that the save dialog suggests: the title, without
// the characters a file name cannot hold or that would puzzle a file
// manager, and ".txt"; "summary.txt" (摘要.txt) for a title that leaves
// nothing.
QString SuggestedFileName(const QString& title) {
  QString name;
  for (const QChar c : title) {
    const bool odd = c.category() == QChar::Other_Control || c == u'/' || c == u'\\' ||
                     c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
                     c == u'>' || c == u'|';
    name += odd ? u' ' : c;
  }
  name = name.simplified();
  while (name.startsWith(u'.')) name.remove(0, 1);
  if (name.size() > 80) name = name.left(80).trimmed();
  if (name.isEmpty()) name = SpeaksChinese() ? QStringLiteral("摘要") : QStringLiteral("summary");
  return name + QStringLiteral(".txt");
}

QString AskOpenPath(QWidget* parent, const QString& caption, const QString& suggested,
                    const QString& filters) {
  return QFileDialog::getOpenFileName(parent, caption, suggested, filters);
}

QString AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                    const QString& filters) {
  return QFileDialog::getSaveFileName(parent, caption, suggested, filters);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      seam_(FieldSeam::Controls{}) {
  setWindowTitle(kCaption);
  setWindowIcon(AppIcon());
  setFont(ControlFont());
  setFixedSize(kClientWidth, kClientHeight);
  CreateControls();
  seam_ = FieldSeam(FieldSeam::Controls{title_box_, content_box_, output_box_, combo1_,
                                        label1_, label2_, label3_});

  connect(start_, &QPushButton::clicked, this, &MainWindow::Summarize);
  connect(button1_, &QPushButton::clicked, this, &MainWindow::ClearFields);
  connect(button2_, &QPushButton::clicked, this, &MainWindow::LoadChineseSample);
  connect(button3_, &QPushButton::clicked, this, &MainWindow::LoadEnglishSample);
  ws_.process_events = [this] { ProcessEvents(); };

  // Files and links are taken anywhere on the window: on the boxes through
  // the filter, elsewhere by the window, to which the other controls leave
  // their drops.
  setAcceptDrops(true);
  // A multi-line box gets drops on its text area, and on its scroll bar
  // and frame through the box itself.
  for (QWidget* box : {static_cast<QWidget*>(title_box_), static_cast<QWidget*>(content_box_),
                       content_box_->viewport(), static_cast<QWidget*>(output_box_),
                       output_box_->viewport()}) {
    box->installEventFilter(this);
  }
  open_dialog_ = AskOpenPath;
  save_dialog_ = AskSavePath;
  last_folder_ = QDir::homePath();
  CreateShortcuts();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen->availableGeometry()));
  }
}

MainWindow::~MainWindow() { CancelReading(); }

void MainWindow::CreateControls() {
  const Sample& initial = GetSample(SampleName::kInitial);

  button3_ = Button(this, QStringLiteral("例文三 英文"));
  Place(button3_, "按钮3", 120, 480, 104, 24);
  button2_ = Button(this, QStringLiteral("例文二 4千字"));
  Place(button2_, "按钮2", 8, 480, 104, 24);
  label2_ = Label(this, QString());
  Place(label2_, "标签2", 544, 464, 160, 24);
  start_ = Button(this, QStringLiteral("开始摘要"));
  Place(start_, "摘要", 613, 8, 96, 24);

  combo1_ = new QComboBox(this);
  combo1_->setEditable(false);
  for (const char* item : kLengthClasses) combo1_->addItem(QString::fromUtf8(item));
  combo1_->setCurrentIndex(0);
  Place(combo1_, "组合框1", 482, 10, 118, 20);

  label4_ = Label(this, FromField(ContactLine()));
  label4_->setFont(ContactFont());
  Place(label4_, "标签4", 464, 488, 240, 24);
  label3_ = Label(this, kKeywordsCaption);
  label3_->setEnabled(false);
  label3_->setVisible(false);
  Place(label3_, "标签3", 9, 465, 287, 24);
  button1_ = Button(this, QStringLiteral("清空"));
  Place(button1_, "按钮1", 312, 8, 48, 24);
  label1_ = Label(this, QString());
  Place(label1_, "标签1", 544, 8, 56, 24);

  title_box_ = new QLineEdit(FromField(initial.title), this);
  SetColours(title_box_, Qt::black);
  title_box_->setCursorPosition(0);
  Place(title_box_, "标题框", 8, 8, 304, 24);
  content_box_ = MultiLineBox(this, Qt::ScrollBarAlwaysOn);
  SetColours(content_box_, Qt::black);
  content_box_->setPlainText(FromField(initial.text));
  Place(content_box_, "内容框", 8, 40, 704, 264);
  // A bar only for a summary longer than the box, so that no end is hidden
  // without a sign; a short one wraps at the full width.
  output_box_ = MultiLineBox(this, Qt::ScrollBarAsNeeded);
  SetColours(output_box_, QColor(128, 0, 0));
  output_box_->setFont(SummaryFont());
  Place(output_box_, "编辑框1", 8, 312, 704, 152);

  for (QLabel* label : {label1_, label2_, label3_, label4_}) label->setFocusPolicy(Qt::NoFocus);
  // Tab stops in table order; creation order already gives it, stating it
  // keeps it so if the code above is ever reordered.
  QWidget* const tab_stops[] = {button3_, button2_, start_,      combo1_,
                                button1_, title_box_, content_box_, output_box_};
  for (std::size_t i = 0; i + 1 < std::size(tab_stops); ++i) {
    setTabOrder(tab_stops[i], tab_stops[i + 1]);
  }
  // The focus starts on the first tab stop, and shows there: see showEvent.
  tab_stops[0]->setFocus(Qt::OtherFocusReason);
}

void MainWindow::CreateShortcuts() {
  // Window-wide, so that they work whichever control has the focus; none of
  // these keys means anything to the boxes.
  const struct {
    QKeySequence keys;
    void (MainWindow::*command)();
  } shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::OpenWithDialog},
      {QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::SaveSummary},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &MainWindow::CopySummary},
      {QKeySequence(Qt::Key_F1), &MainWindow::ShowHelp},
  };
  for (const auto& [keys, command] : shortcuts) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, command);
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  // Styles draw the focus frame only once the keyboard has moved the focus,
  // which showing the window forgets; a window driven by the keyboard alone
  // shows where the focus is from the start.
  setAttribute(Qt::WA_KeyboardFocusChange);
  QWidget::showEvent(event);
}

void MainWindow::Summarize() {
  if (running_) return;
  seam_.ReadControls(ws_.fields);
  SetRunning(true);
  ::quillet::Summarize(ws_);
  seam_.WriteOutputs(ws_.fields);
  SetRunning(false);
  if (close_requested_) {
    close_requested_ = false;
    close();
    return;
  }
  if (read_during_run_) {
    const ArticleRead read = std::move(*read_during_run_);
    read_during_run_.reset();
    ShowRead(read);
  }
}

void MainWindow::ClearFields() {
  if (running_) return;
  ReplaceText(content_box_, QString());
  ReplaceText(output_box_, QString());
  ReplaceText(title_box_, QString());
  label1_->clear();
  label2_->clear();
  label3_->clear();
}

void MainWindow::LoadChineseSample() {
  if (running_) return;
  const Sample& sample = GetSample(SampleName::kChinese);
  ReplaceText(title_box_, FromField(sample.title));
  ReplaceText(output_box_, QString());
  ReplaceText(content_box_, FromField(sample.text));
}

void MainWindow::LoadEnglishSample() {
  if (running_) return;
  const Sample& sample = GetSample(SampleName::kEnglish);
  ReplaceText(title_box_, FromField(sample.title));
  ReplaceText(content_box_, FromField(sample.text));
  ReplaceText(output_box_, QString());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Esc reaches the window when the focused control has no use for it, as
  // in a dialog; an open drop-down list takes it first and just closes.
  // While a file is read it abandons the reading instead.
  if (event->matches(QKeySequence::Cancel)) {
    if (reading_) {
      CancelReading();
    } else {
      close();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    // The run still reads the workspace and the controls: close when it ends.
    close_requested_ = true;
    event->ignore();
    return;
  }
  CancelReading();
  event->accept();
}

void MainWindow::SetRunning(bool running) {
  // A disabled button loses the focus; give it back when the run is over.
  if (running) focus_before_run_ = focusWidget();
  running_ = running;
  for (QPushButton* button : {start_, button1_, button2_, button3_}) button->setEnabled(!running);
  title_box_->setReadOnly(running);
  content_box_->setReadOnly(running);
  output_box_->setReadOnly(running);
  if (!running && focus_before_run_ && isActiveWindow()) {
    focus_before_run_->setFocus(Qt::OtherFocusReason);
  }
}

void MainWindow::ProcessEvents() {
  // The stages pace their calls themselves; each one is a round.
  seam_.WriteOutputs(ws_.fields);
  QCoreApplication::processEvents();
  seam_.ReadLengthClass(ws_.fields);
}

bool MainWindow::TakesDrop(const QMimeData* data) const {
  // A file manager offers text/uri-list, often with the paths as text/plain
  // beside it: the list wins, so that no address lands in a box. Plain text
  // alone is left to the box it is dropped on.
  return !running_ && data != nullptr && data->hasUrls() && !data->urls().isEmpty();
}

bool MainWindow::AcceptDrag(QDropEvent* event) {
  if (!TakesDrop(event->mimeData())) return false;
  // Reading never takes the file away: a move offered by the source is
  // answered as a copy, so that no file manager deletes what was dropped.
  if (event->possibleActions().testFlag(Qt::CopyAction)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
  return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!AcceptDrag(event)) event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!AcceptDrag(event)) event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!AcceptDrag(event)) {
    event->ignore();
    return;
  }
  ReadUrls(event->mimeData()->urls());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return AcceptDrag(static_cast<QDropEvent*>(event));
    case QEvent::Drop:
      if (!AcceptDrag(static_cast<QDropEvent*>(event))) return false;
      ReadUrls(static_cast<QDropEvent*>(event)->mimeData()->urls());
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void MainWindow::ReadUrls(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return;
  const QUrl& first = urls.front();
  if (urls.size() > 1) ShowMessage(OthersNotReadMessage(NameOf(first), urls.size() - 1), false);
  if (first.isLocalFile()) {
    StartReading(first.toLocalFile());
  } else if (IsLink(first)) {
    const std::string url = first.toString(QUrl::FullyEncoded).toStdString();
    StartTask(first.toDisplayString(), [url](const std::atomic<bool>* cancel) {
      return ReadArticleLink(url, cancel);
    });
  } else {
    ShowMessage(NotAFileMessage(first.toDisplayString()));
  }
}

void MainWindow::ReadArguments(const QStringList& arguments) {
  QList<QUrl> urls;
  for (const QString& argument : arguments) {
    const QUrl url(argument);
    const bool address = url.isLocalFile() || IsLink(url);
    urls.push_back(address ? url : QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
  }
  ReadUrls(urls);
}

void MainWindow::StartReading(const QString& path) {
  last_folder_ = QFileInfo(path).absolutePath();
  const std::string file(QFile::encodeName(path).toStdString());
  StartTask(QDir::toNativeSeparators(path),
            [file](const std::atomic<bool>*) { return ReadArticleFile(file); });
}

void MainWindow::StartTask(const QString& name, ReadTask task) {
  if (running_) return;
  if (reading_) CancelReading();
  reading_ = true;
  reading_name_ = name;
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  const int generation = ++reading_generation_;
  // The task owns its flag with the window: a window closed during a fetch
  // leaves the flag set behind it.
  reading_cancel_ = std::make_shared<std::atomic<bool>>(false);
  auto* watcher = new QFutureWatcher<ArticleRead>(this);
  connect(watcher, &QFutureWatcher<ArticleRead>::finished, this, [this, watcher, generation] {
    FinishReading(generation, watcher->result());
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run(
      [task = std::move(task), cancel = reading_cancel_] { return task(cancel.get()); }));
}

void MainWindow::CancelReading() {
  if (!reading_) return;
  // A fetch ends at once; a file's reader runs to its end on its thread (a
  // PDF within pdftotext's time limit). Either way what it gives is dropped.
  reading_cancel_->store(true);
  ++reading_generation_;
  reading_ = false;
  QGuiApplication::restoreOverrideCursor();
}

void MainWindow::FinishReading(int generation, const ArticleRead& read) {
  if (generation != reading_generation_) return;
  reading_ = false;
  QGuiApplication::restoreOverrideCursor();
  if (running_) {
    // The run owns the boxes until it ends.
    read_during_run_ = read;
    return;
  }
  ShowRead(read);
}

void MainWindow::ShowRead(const ArticleRead& read) {
  if (read.problem != ArticleProblem::kNone) {
    ShowMessage(ReadProblemMessage(read, reading_name_));
    return;
  }
  // The new article's summary is yet to be made: the old one goes, as a
  // sample command clears it.
  if (!read.title.empty()) ReplaceText(title_box_, ShownText(read.title_written, read.title));
  ReplaceText(content_box_, ShownText(read.article_written, read.article));
  ReplaceText(output_box_, QString());
}

void MainWindow::ShowMessage(const QString& text, bool warning) {
  // Not modal to the whole program, and returns at once: the window keeps
  // painting while the message waits.
  auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                              kCaption, text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);
  connect(box, &QDialog::finished, this, &MainWindow::TakeKeyboardBack);
  box->open();
}

void MainWindow::TakeKeyboardBack() {
  // A desktop gives the keyboard back to the window when a dialog closes;
  // on a bare X server the keyboard would stay with no window at all.
  if (isVisible()) activateWindow();
}

void MainWindow::SetFileDialogs(FileDialog open, FileDialog save) {
  open_dialog_ = std::move(open);
  save_dialog_ = std::move(save);
}

void MainWindow::OpenWithDialog() {
  if (running_) return;
  const QString path = open_dialog_(this, OpenDialogCaption(), last_folder_, OpenDialogFilters());
  TakeKeyboardBack();
  if (!path.isEmpty()) StartReading(path);
}

void MainWindow::SaveSummary() {
  const QString summary = output_box_->toPlainText();
  if (summary.isEmpty()) {
    ShowMessage(NoSummaryMessage(), false);
    return;
  }
  const QString suggested =
      QDir(last_folder_).filePath(SuggestedFileName(title_box_->text()));
  const QString path = save_dialog_(this, SaveDialogCaption(), suggested, SaveDialogFilters());
  TakeKeyboardBack();
  if (path.isEmpty()) return;
  last_folder_ = QFileInfo(path).absolutePath();
  QByteArray bytes = summary.toUtf8();
  if (!bytes.endsWith('\n')) bytes += '\n';
  // Written whole or not at all: a failed save leaves an older file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ShowMessage(SaveFailedMessage(QDir::toNativeSeparators(path), file.errorString()));
  }
}

void MainWindow::CopySummary() {
  const QString summary = output_box_->toPlainText();
  if (summary.isEmpty()) {
    ShowMessage(NoSummaryMessage(), false);
    return;
  }
  QGuiApplication::clipboard()->setText(summary);
}

void MainWindow::ShowHelp() {
  auto* box = new QMessageBox(QMessageBox::Information, HelpCaption(), HelpText(),
                              QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::RichText);
  box->setObjectName(QStringLiteral("help"));
  connect(box, &QDialog::finished, this, &MainWindow::TakeKeyboardBack);
  box->open();
}

QTranslator* InstallQtTranslations(const QLocale& locale) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

int RunMainWindow(StartMode mode, const QStringList& arguments) {
  // The message boxes, dialogs and menus in the window's faces, so that
  // Chinese in them does not fall to whatever face the locale's fontconfig
  // picks (a thin bitmap face under an English locale); their size stays
  // the desktop's.
  QFont interface_font = QApplication::font();
  interface_font.setFamilies(ControlFont().families());
  QApplication::setFont(interface_font);
  MainWindow window;
  window.show();
  // A desktop hands a new window the keyboard; where nothing manages the
  // windows (a bare X server) the window asks for it itself, so that its
  // keys work without a click first.
  window.activateWindow();
  if (!arguments.isEmpty()) window.ReadArguments(arguments);
  if (mode == StartMode::kTestCloseDuringRun) {
    QTimer::singleShot(0, &window, [&window] {
      QTimer::singleShot(0, &window, &QWidget::close);
      window.Summarize();
    });
  }
  return QApplication::exec();
}

}  // namespace quillet
