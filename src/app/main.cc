// quillet: the Quillet window. `quillet FILE` opens it with the file read;
// --help and --version print and end before any display is opened.
//
// The environment variable QUILLET_TEST_CLOSE_DURING_RUN exists for the
// window's tests only and is no setting for users: when it is set, the
// window summarises its initial article at once and is closed during that
// run (StartMode::kTestCloseDuringRun), so that a test can check that the
// program still ends with exit code 0 once the run is over.

#include <QApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// Whether Qt has anywhere to show the window: an X or Wayland display, or a
// platform chosen by the environment or Qt's -platform option. Without one
// Qt ends the program with SIGABRT after a message about its plugins.
bool HasDisplay(int argc, char** argv) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (!qEnvironmentVariableIsEmpty(name)) return true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
        arg.starts_with("--platform=")) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using quillet::CommandLine;
  // Before QApplication, which needs a display: help and version only, as
  // Qt's options are still among the arguments.
  const CommandLine early = quillet::ParseCommandLine(Arguments(argc, argv));
  if (early.action == CommandLine::Action::kHelp) {
    std::fputs(quillet::UsageText().c_str(), stdout);
    return 0;
  }
  if (early.action == CommandLine::Action::kVersion) {
    std::fputs(quillet::VersionText().c_str(), stdout);
    return 0;
  }
  if (!HasDisplay(argc, argv)) {
    std::fputs("quillet: no display to show the window on (DISPLAY is not set).\n"
               "Start it in a desktop session, or under xvfb-run; quillet-cli summarises "
               "without a window.\n",
               stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillet"));
  // Ties the window to its installed desktop entry, whose icon and name the
  // desktop shows for it.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillet.Quillet"));
  // QApplication took its own options out of argv.
  const CommandLine line = quillet::ParseCommandLine(Arguments(argc, argv));
  if (line.action == CommandLine::Action::kError) {
    std::fprintf(stderr, "quillet: %s\nTry 'quillet --help'.\n", line.error.c_str());
    return 2;
  }
  quillet::InstallQtTranslations(QLocale::system());
  QStringList inputs;
  for (const std::string& input : line.inputs) inputs.push_back(QFile::decodeName(input.c_str()));
  const quillet::StartMode mode =
      qEnvironmentVariableIsSet("QUILLET_TEST_CLOSE_DURING_RUN")
          ? quillet::StartMode::kTestCloseDuringRun
          : quillet::StartMode::kNormal;
  return quillet::RunMainWindow(mode, inputs);
}
