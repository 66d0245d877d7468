#include "app/command_line.h"

namespace quillet {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      line.inputs.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version" || arg == "-v") {
      version = true;
    } else if (line.error.empty()) {
      line.error = "unknown option '" + arg + "'";
    }
  }
  if (help) {
    line.action = CommandLine::Action::kHelp;
  } else if (version) {
    line.action = CommandLine::Action::kVersion;
  } else if (!line.error.empty()) {
    line.action = CommandLine::Action::kError;
  }
  return line;
}

std::string UsageText() {
  return "Usage: quillet [OPTION]... [FILE | LINK]\n"
         "Open the Quillet window, which makes an extractive summary of a Chinese or\n"
         "English article. With a FILE (plain text, a web page, DOCX, ODT, EPUB, PDF,\n"
         "RTF, a saved web page or Markdown) the window opens with that file read into\n"
         "its title and article boxes; an http(s) LINK is fetched. Of several, the first\n"
         "is read.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "  -v, --version  print the version and exit\n"
         "  --             take every later argument as a file\n"
         "Qt's own options, such as -platform, are taken too.\n"
         "\n"
         "In the window: Ctrl+O opens a file (or drop one onto the window), Ctrl+S\n"
         "saves the summary, Ctrl+Shift+C copies it, Ctrl+Z undoes, F1 shows the help,\n"
         "Esc cancels a file or link being read, or closes the window.\n"
         "\n"
         "The manual: man quillet. Without a window: quillet-cli.\n";
}

std::string VersionText() { return std::string("quillet ") + QUILLET_VERSION + "\n"; }

}  // namespace quillet
