#include "cli/cli_main.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/cli_options.h"
#include "cli/output_gate.h"
#include "codec/gbk_codec.h"
#include "documents/document.h"
#include "front/fetch.h"
#include "front/fetch_reading.h"
#include "front/fetch_source.h"
#include "front/json_dump.h"
#include "front/jsonl_batch.h"
#include "front/notes.h"
#include "cli/ordered_runs.h"
#include "front/read_input.h"
#include "front/request.h"
#include "front/result_v2.h"
#include "front/title_line.h"
#include "samples/samples.h"

namespace quillet::cli {

namespace {

using front::BatchOptions;
using front::BatchOutput;
using front::DescriptorInput;
using front::FromFieldText;
using front::InputName;
using front::Note;
using front::NoteLine;
using front::OpenInput;
using front::ReadInput;
using front::ReplacedMessage;
using front::RunJsonlBatch;
using front::TitledArticle;
using front::ToFieldText;
using front::WithoutFinalLineBreak;

constexpr int kFailure = 2;

void Complain(const std::string& message) {
  std::fprintf(stderr, "quillet-cli: %s\n", message.c_str());
}

std::string OutputError(int error_number) {
  return std::string("standard output: ") +
         (error_number != 0 ? std::strerror(error_number) : "write failed");
}

// Writes all of text, which holds `results` whole results, to standard
// output through the gate and flushes it; false with an error message when
// the stream fails (a closed pipe, a full disk).
bool WriteOutput(OutputGate& gate, const std::string& text, std::size_t results,
                 std::string* error) {
  int error_number = 0;
  if (gate.WriteAndFlush(text, results, &error_number)) return true;
  *error = OutputError(error_number);
  return false;
}

// The batch's standard output: through the gate, each line a result.
class GateOutput : public BatchOutput {
 public:
  explicit GateOutput(OutputGate& gate) : gate_(gate) {}
  bool Write(std::string_view text, int* error_number) override {
    return gate_.Write(text, std::count(text.begin(), text.end(), '\n'), error_number);
  }
  bool Flush(int* error_number) override { return gate_.Flush(error_number); }

 private:
  OutputGate& gate_;
};

// The number of results that may wait, per thread, for one still running.
constexpr std::size_t kResultsAheadPerJob = 4;

int JobCount(const CliOptions& options) {
  return options.jobs > 0
             ? options.jobs
             : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The title from --title-file or --title, shared by every article.
struct Title {
  GbkText text;
  std::size_t replaced = 0;
  std::string name;  // how messages name it
  std::string note;  // the encoding guessed, if any
  std::string written;  // as written (front::WrittenText), for --show-text
};

// The title's bytes, once taken, as written.
std::string TitleAsWritten(std::string_view bytes, Encoding encoding) {
  front::FieldTextRead read;
  Note refusal{};
  if (!front::ReadFieldText(bytes, encoding, true, &read, &refusal, true)) return "";
  return WithoutFinalLineBreak(std::move(read.written));
}

// The encoding of the command line's arguments: GBK or GB18030 when the
// locale's character set (LC_ALL, else LC_CTYPE, else LANG) is one, else
// auto (UTF-8 when the bytes are UTF-8, as a UTF-8 terminal's are, else
// GBK). --encoding names the encoding of files and standard input only: a
// title typed on a UTF-8 terminal is UTF-8 whatever the article's.
Encoding ArgumentEncoding() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string charset(value);
    const std::size_t dot = charset.find('.');
    charset = dot == std::string::npos ? "" : charset.substr(dot + 1);
    charset = charset.substr(0, charset.find('@'));
    for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (charset == "gbk" || charset == "gb2312" || charset == "cp936" || charset == "euc-cn") {
      return Encoding::kGbk;
    }
    if (charset == "gb18030") return Encoding::kGb18030;
    return Encoding::kAuto;
  }
  return Encoding::kAuto;
}

bool ReadTitle(const CliOptions& options, Title* title, std::string* error) {
  if (!options.title_file) {
    title->name = "--title";
    if (!ToFieldText(options.title, ArgumentEncoding(), title->name, &title->text,
                     &title->replaced, error, &title->note)) {
      return false;
    }
    title->written = TitleAsWritten(options.title, ArgumentEncoding());
    return true;
  }
  title->name = InputName(*options.title_file);
  std::string bytes;
  if (!ReadInput(*options.title_file, &bytes, error)) return false;
  if (!ToFieldText(bytes, options.encoding, title->name, &title->text, &title->replaced, error,
                   &title->note)) {
    return false;
  }
  // Dropped once decoded: in UTF-16 a line break is two bytes.
  title->text = GbkText(WithoutFinalLineBreak(title->text.bytes()));
  title->written = TitleAsWritten(bytes, options.encoding);
  return true;
}

// A text as a JSON string, with its quotation marks.
std::string JsonText(const std::string& text) {
  return front::DumpJson(nlohmann::ordered_json(text));
}

// What summarising one article file came to.
struct FileOutcome {
  std::string output;                 // for standard output
  std::vector<std::string> messages;  // for standard error, one line each
  bool failed = false;                // not read, or refused
};

// How a run of one or more article files is to go.
struct FileRun {
  const CliOptions& options;
  const Title& title;
  bool several;  // more than one file: named outputs and messages
  front::FetchOptions fetch = {};  // for the inputs that are links
};

// The output of a finished run: the plain summary, or the --json object
// ("url" and "final_url" first for a link, else "file" when there are
// several files; with schema 2 the "source" of a link; then the result's
// members).
std::string RenderOutput(const FileRun& run, const std::string& path, const front::Result& result,
                         const front::ArticleSource* origin = nullptr) {
  if (!run.options.json) return FromFieldText(result.summary, run.options.encoding) + "\n";
  // A file name may be any bytes: the JSON library writes it, as it writes
  // the error objects.
  std::string out = "{";
  if (origin != nullptr && !origin->url.empty()) {
    // A link's result says where it was asked for and where it led.
    out += "\"url\":" + JsonText(origin->url) + ",\"final_url\":" + JsonText(origin->final_url) + ",";
  } else if (run.several) {
    out += "\"file\":" + JsonText(path) + ",";
  }
  // The source of a link; a web page read from a file has its own in the
  // result, as every front end gives it.
  if (origin != nullptr && !origin->url.empty() && run.options.schema >= front::kResultSchema) {
    out += "\"source\":" + front::SourceJson(*origin) + ",";
  }
  out += result.json;
  out += "}\n";
  return out;
}

FileOutcome Refused(const FileRun& run, const std::string& path, const std::string& error) {
  FileOutcome outcome;
  outcome.failed = true;
  outcome.messages.push_back(error);
  if (run.several && run.options.json) {
    // The message without the name that "file" gives already.
    const std::string prefix = InputName(path) + ": ";
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["file"] = path;
    object["error"] = error.starts_with(prefix) ? error.substr(prefix.size()) : error;
    outcome.output = front::DumpJson(object) + "\n";
  }
  return outcome;
}

// The bytes of the file at path, read up to the limit of what it may be:
// a file whose head is text is held to the text limit before it is read,
// with the message it always had. *regular tells whether its size was
// known. False with *error set when it cannot be read.
bool ReadArticleBytes(const CliOptions& options, const std::string& path, std::string* bytes,
                      bool* regular, std::string* error) {
  std::size_t limit = static_cast<std::size_t>(options.max_file_mib) << 20;
  if (path != "-" && limit > front::kMaxInputBytes) {
    const int fd = OpenInput(path, error);
    if (fd < 0) return false;
    char head[4096];
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    documents::DocumentOptions sniff;
    sniff.format = options.input_format;
    sniff.name = path;
    const std::string_view start(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    // An archive is only known when opened whole: its signature decides here.
    if (!start.starts_with("PK\x03\x04") &&
        documents::SniffFormat(start, sniff) == documents::InputFormat::kText) {
      limit = front::kMaxInputBytes;
    }
  }
  return ReadInput(path, bytes, error, limit, regular);
}

// The request for one article file: its title is the one given, read once
// for every file (with one file its replaced characters count with the
// article's), or a document's own, or with --title-line the first line.
front::Request FileRequest(const FileRun& run, const std::string& path, std::string_view bytes,
                           bool regular) {
  const CliOptions& options = run.options;
  front::Request request;
  request.article = bytes;
  request.encoding = options.encoding;
  request.format = options.input_format;
  request.file_name = path == "-" ? std::string_view() : std::string_view(path);  // standard input has no name
  request.pdf.time_limit_seconds = options.pdf_time_limit;
  request.max_document_bytes = static_cast<std::size_t>(options.max_file_mib) << 20;
  request.size_known = regular;
  if (!options.title_line && (!options.title.empty() || options.title_file)) {
    request.title_field = run.title.text;
    if (!run.several) request.replaced = run.title.replaced;
  }
  request.title_line = options.title_line;
  request.length_class = options.length_class;
  request.schema = options.json ? options.schema : 0;
  request.replaced_member = false;
  request.keep_text_as_written = options.show_text || options.show_source;
  return request;
}

FileOutcome Finish(const FileRun& run, const std::string& path, const front::Request& request,
                   front::Reading reading, const front::ArticleSource* origin);

// The title and article as written (every character the source holds),
// or the fields' UTF-8 where a reading kept none. The field is converted
// only then: value_or would convert a whole article to throw it away.
std::string WrittenTitle(const front::Reading& reading) {
  if (reading.title_as_written) return *reading.title_as_written;
  return FieldToUtf8(reading.input.title);
}
std::string WrittenArticle(const front::Reading& reading) {
  if (reading.text_as_written) return *reading.text_as_written;
  return FieldToUtf8(reading.input.article);
}

// Where a document came from, by what it says of itself, as --show-source
// and schema 2's "source" give it.
front::ArticleSource DocumentSource(const front::Reading& reading, std::string_view url,
                                    std::string_view final_url,
                                    std::string_view content_language) {
  const std::string head = FieldToUtf8(
      GbkText(std::string(reading.input.article.view().substr(0, std::size_t{1} << 16))));
  return front::MakeSource(reading.metadata, url, final_url, content_language,
                           documents::InputFormatName(reading.format), WrittenTitle(reading),
                           head);
}

FileOutcome SummarizeFile(const FileRun& run, const std::string& path) {
  const std::string name = InputName(path);
  std::string bytes;
  bool regular = false;
  std::string error;
  if (!ReadArticleBytes(run.options, path, &bytes, &regular, &error)) {
    return Refused(run, path, error);
  }
  const front::Request request = FileRequest(run, path, bytes, regular);
  front::Reading reading;
  front::Refusal refusal;
  if (!front::ReadRequest(request, &reading, &refusal)) {
    return Refused(run, path, name + ": " + refusal.note.message);
  }
  if (request.title_field) reading.title_as_written = run.title.written;
  // A document's bytes are not needed once its text is read.
  std::string().swap(bytes);
  std::optional<front::ArticleSource> origin;
  if (reading.format != documents::InputFormat::kText) {
    origin = DocumentSource(reading, "", "", "");
  }
  return Finish(run, path, request, std::move(reading), origin ? &*origin : nullptr);
}

// The output of an article read (from a file or a link): what --show-text
// or --show-source print, or the summary run and its output.
FileOutcome Finish(const FileRun& run, const std::string& path, const front::Request& request,
                   front::Reading reading, const front::ArticleSource* origin) {
  const std::string name = InputName(path);
  FileOutcome outcome;
  if (request.title_field) reading.title_as_written = run.title.written;
  if (reading.article_notes > 0) {
    outcome.messages.push_back(
        NoteLine(name, std::span(reading.notes).first(reading.article_notes)));
  }
  // The text shown as written has nothing replaced; only GBK output does.
  const bool shows_written = run.options.show_text && run.options.encoding != Encoding::kGbk;
  if (reading.replaced > 0 && !shows_written) {
    outcome.messages.push_back(run.several ? name + ": " + ReplacedMessage(reading.replaced)
                                           : ReplacedMessage(reading.replaced));
  }
  if (run.options.show_text) {
    outcome.output = shows_written ? WrittenTitle(reading) + "\n\n" + WrittenArticle(reading)
                                   : FromFieldText(reading.input.title, run.options.encoding) +
                                         "\n\n" +
                                         FromFieldText(reading.input.article, run.options.encoding);
    if (!outcome.output.ends_with('\n')) outcome.output += '\n';
    return outcome;
  }
  if (run.options.show_source) {
    front::ArticleSource plain;
    plain.format = "text";
    plain.title = WrittenTitle(reading);
    outcome.output = front::SourceJson(origin != nullptr ? *origin : plain) + "\n";
    return outcome;
  }
  const front::Result result = front::SummarizeReading(std::move(reading), request);
  if (result.no_summary) {
    outcome.messages.push_back(NoteLine(name, std::span(&*result.no_summary, 1)));
  }
  outcome.output = RenderOutput(run, path, result, origin);
  return outcome;
}

// A link that gave no article: its message on standard error and, among
// several inputs with --json, an error object in its place.
FileOutcome RefusedUrl(const FileRun& run, const std::string& url, const Note& error) {
  FileOutcome outcome;
  outcome.failed = true;
  outcome.messages.push_back(url + ": " + error.message);
  if (run.several && run.options.json) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["url"] = url;
    object["error"] = error.message;
    object["code"] = std::string(front::NoteCodeName(error.code));
    outcome.output = front::DumpJson(object) + "\n";
  }
  return outcome;
}

// Fetches the article a link names and summarises it as a file is: a title
// given wins; --title-line takes the first line of an article that has no
// title of its own.
FileOutcome SummarizeUrl(const FileRun& run, const std::string& url) {
  const front::Request request = FileRequest(run, url, "", true);
  front::Reading reading;
  front::ArticleSource source;
  Note error{};
  if (!front::FetchReading(url, run.fetch, request, &reading, &source, &error)) {
    return RefusedUrl(run, url, error);
  }
  if (request.title_field) {
    reading.title_as_written = run.title.written;
    source.title = *reading.title_as_written;
  }
  return Finish(run, url, request, std::move(reading), &source);
}

FileOutcome SummarizeFileSafely(const FileRun& run, const std::string& path) {
  try {
    if (front::IsHttpUrl(path)) return SummarizeUrl(run, path);
    return SummarizeFile(run, path);
  } catch (const std::exception& e) {
    return Refused(run, path, InputName(path) + ": internal error: " + e.what());
  }
}

// The addresses of the file at path, one a line; blank lines and lines
// that start with "#" are skipped.
bool ReadUrlList(const std::string& path, std::vector<std::string>* urls, std::string* error) {
  std::string bytes;
  if (!ReadInput(path, &bytes, error)) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && !line.starts_with("#")) urls->emplace_back(line);
    start = end + 1;
  }
  return true;
}

// Summarises every file of the options on --jobs threads and writes the
// outcomes in argument order, plain summaries of several files each under
// a "==> FILE <==" line (a blank line before all but the first).
int RunFiles(const CliOptions& options, OutputGate& gate) {
  Title title;
  std::string error;
  if (!options.title_line && !ReadTitle(options, &title, &error)) {
    Complain(error);
    return kFailure;
  }
  if (!title.note.empty()) Complain(title.note);
  std::vector<std::string> inputs = options.files;
  if (options.urls_file && !ReadUrlList(*options.urls_file, &inputs, &error)) {
    Complain(error);
    return kFailure;
  }
  FileRun run{options, title, inputs.size() > 1};
  run.fetch.timeout = std::chrono::seconds(options.fetch_timeout);
  run.fetch.connect_timeout = std::min(front::kConnectTimeout, run.fetch.timeout);
  run.fetch.max_bytes = static_cast<std::size_t>(options.max_file_mib) << 20;
  run.fetch.user_agent = options.user_agent;
  run.fetch.ca_file = options.ca_file;
  if (run.several && title.replaced > 0) {
    Complain(title.name + ": " + ReplacedMessage(title.replaced));
  }

  bool any_failed = false;
  bool header_written = false;
  const auto write = [&](std::size_t i, const FileOutcome& outcome) {
    for (const std::string& message : outcome.messages) Complain(message);
    any_failed = any_failed || outcome.failed;
    std::string text;
    if (run.several && !options.json && !outcome.failed) {
      text = (header_written ? "\n==> " : "==> ") + InputName(inputs[i]) + " <==\n";
      header_written = true;
    }
    text += outcome.output;
    const std::size_t results = outcome.output.empty() ? 0 : 1;
    if (!text.empty() && !WriteOutput(gate, text, results, &error)) {
      Complain(error);
      return false;
    }
    return true;
  };
  const int jobs = JobCount(options);
  const bool written = RunInOrder<FileOutcome>(
      inputs.size(), jobs, kResultsAheadPerJob * static_cast<std::size_t>(jobs),
      [&](std::size_t i) { return SummarizeFileSafely(run, inputs[i]); }, write);
  return written && !any_failed ? 0 : kFailure;
}

// The built-in sample, summarised as the window holds it.
int RunSample(const CliOptions& options, OutputGate& gate) {
  const Sample& sample = GetSample(*options.sample);
  front::Request request;
  request.article_field = sample.text;
  request.title_field = sample.title;
  request.length_class = options.length_class;
  request.schema = options.json ? options.schema : 0;
  request.replaced_member = false;
  const front::Result result = front::RunRequest(request);
  if (result.no_summary) Complain(NoteLine("the sample", std::span(&*result.no_summary, 1)));
  const Title no_title;
  const FileRun run{options, no_title, false};
  std::string error;
  if (!WriteOutput(gate, RenderOutput(run, "", result), 1, &error)) {
    Complain(error);
    return kFailure;
  }
  return 0;
}

// The --jsonl batch over the one input named by the options.
int RunBatch(const CliOptions& options, OutputGate& gate) {
  const std::string& path = options.files.front();
  std::string error;
  const int input_fd = OpenInput(path, &error);
  if (input_fd < 0) {
    Complain(error);
    return kFailure;
  }
  BatchOptions batch;
  batch.jobs = JobCount(options);
  batch.default_length_class = options.length_class;
  batch.schema = options.schema;
  // The input stays open: on a failed write a reader may still wait on it
  // until the process ends.
  GateOutput output(gate);
  if (!RunJsonlBatch(DescriptorInput(input_fd), InputName(path), output,
                     "standard output", batch, &error)) {
    Complain(error);
    return kFailure;
  }
  return 0;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, OutputGate& gate) {
  const ParseOutcome parsed = ParseCliOptions(argc, argv);
  if (!parsed.options) {
    if (!parsed.error.empty()) Complain(parsed.error);
    std::string error;
    if (!WriteOutput(gate, parsed.output, 0, &error)) {
      Complain(error);
      return kFailure;
    }
    return parsed.exit_status;
  }
  const CliOptions& options = *parsed.options;
  if (options.jsonl) return RunBatch(options, gate);
  if (options.sample) return RunSample(options, gate);
  return RunFiles(options, gate);
}

}  // namespace quillet::cli
