#include "documents/mhtml_reader.h"

#include <dlfcn.h>
#include <gmime/gmime.h>

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>

#include "codec/ascii.h"
#include "codec/charset.h"
#include "documents/limits.h"

namespace quillet::documents {

namespace {

// The message's own headers: up to the first blank line.
std::string_view HeadersOf(std::string_view bytes) {
  std::size_t end = bytes.find("\n\n");
  const std::size_t crlf = bytes.find("\r\n\r\n");
  if (crlf != std::string_view::npos && (end == std::string_view::npos || crlf < end)) end = crlf;
  return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

// Counts the header lines naming a content type, and those naming a
// multipart: the parts GMime would build, and a bound on their nesting.
std::optional<std::string> PartsOverLimit(std::string_view bytes) {
  std::size_t parts = 0;
  std::size_t multiparts = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, std::min<std::size_t>(end - at, 64));
    if (line.size() >= 13 && AsciiLower(line.substr(0, 13)) == "content-type:") {
      ++parts;
      std::size_t next = end + 1;
      std::string type = AsciiLower(line);
      // The type may be on the folded line after.
      if (next < bytes.size() && (bytes[next] == ' ' || bytes[next] == '\t')) {
        type += AsciiLower(bytes.substr(next, 32));
      }
      if (type.find("multipart/") != std::string::npos) ++multiparts;
    }
    at = end + 1;
  }
  if (parts > kMaxMimeParts) {
    return "too many MIME parts (" + std::to_string(parts) + "; the limit is " +
           std::to_string(kMaxMimeParts) + ")";
  }
  if (multiparts > kMaxMimeMultiparts) {
    return "too many nested MIME multiparts (" + std::to_string(multiparts) +
           "; the limit is " + std::to_string(kMaxMimeMultiparts) + ")";
  }
  return std::nullopt;
}

// The functions of GMime (and of GObject under it) this reader calls.
#define QUILLET_GMIME_FUNCTIONS(X)                                                        \
  X(g_mime_init) X(g_object_unref) X(g_type_check_instance_is_a) X(g_mime_part_get_type) \
  X(g_mime_multipart_get_type) X(g_mime_part_get_content) X(g_mime_stream_mem_new)        \
  X(g_mime_stream_mem_new_with_buffer) X(g_mime_stream_mem_get_byte_array)                \
  X(g_mime_data_wrapper_write_to_stream) X(g_mime_object_get_content_type)                \
  X(g_mime_content_type_is_type) X(g_mime_parser_new_with_stream)                         \
  X(g_mime_parser_construct_message) X(g_mime_message_get_mime_part)                      \
  X(g_mime_object_get_header) X(g_mime_object_get_content_type_parameter)                 \
  X(g_mime_object_get_content_id) X(g_mime_part_get_content_location)                     \
  X(g_mime_part_iter_new) X(g_mime_part_iter_get_current) X(g_mime_part_iter_next)        \
  X(g_mime_part_iter_free)

// GMime's functions, from the library loaded by the first saved page read.
// It and the libraries it needs (GLib, GIO, GPGME and theirs) are not
// loaded when a program starts: binding their symbols cost every start of
// every program that reads no saved page a few milliseconds.
struct GmimeLibrary {
  std::string error;  // why it did not load; empty once it did
#define QUILLET_GMIME_MEMBER(name) decltype(&::name) name = nullptr;
  QUILLET_GMIME_FUNCTIONS(QUILLET_GMIME_MEMBER)
#undef QUILLET_GMIME_MEMBER
};

// Loads GMime (the library the build was made against, by its soname) and
// makes its set-up; never unloaded.
GmimeLibrary LoadGmime() {
  GmimeLibrary gmime;
  void* handle = dlopen(QUILLET_GMIME_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    gmime.error = why != nullptr ? why : QUILLET_GMIME_SONAME " did not load";
    return gmime;
  }
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function == nullptr && gmime.error.empty()) {
      gmime.error = std::string(QUILLET_GMIME_SONAME " has no ") + name;
    }
  };
#define QUILLET_GMIME_FIND(name) find(gmime.name, #name);
  QUILLET_GMIME_FUNCTIONS(QUILLET_GMIME_FIND)
#undef QUILLET_GMIME_FIND
  if (gmime.error.empty()) gmime.g_mime_init();
  return gmime;
}

// GMime, loaded by the first call; a function's static is made once
// whatever the threads.
const GmimeLibrary& Gmime() {
  static const GmimeLibrary gmime = LoadGmime();
  return gmime;
}

// Whether a GObject is an instance of a type (G_TYPE_CHECK_INSTANCE_TYPE,
// through the loaded library).
bool IsA(void* object, GType type) {
  return object != nullptr &&
         Gmime().g_type_check_instance_is_a(static_cast<GTypeInstance*>(object), type);
}

// A GObject reference released at the end of the scope.
template <typename T>
struct Ref {
  T* p;
  explicit Ref(T* pointer) : p(pointer) {}
  ~Ref() {
    if (p != nullptr) Gmime().g_object_unref(p);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
};

std::string DecodedContent(GMimePart* part) {
  GMimeDataWrapper* content = Gmime().g_mime_part_get_content(part);
  if (content == nullptr) return "";
  Ref<GMimeStream> out(Gmime().g_mime_stream_mem_new());
  Gmime().g_mime_data_wrapper_write_to_stream(content, out.p);
  GByteArray* array = Gmime().g_mime_stream_mem_get_byte_array(reinterpret_cast<GMimeStreamMem*>(out.p));
  return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

bool IsHtmlPart(GMimeObject* object) {
  if (!IsA(object, Gmime().g_mime_part_get_type())) return false;
  GMimeContentType* type = Gmime().g_mime_object_get_content_type(object);
  return type != nullptr && Gmime().g_mime_content_type_is_type(type, "text", "html");
}

// Strips "<" and ">" around a Content-ID.
std::string Bare(const char* id) {
  std::string s = id == nullptr ? "" : id;
  if (s.starts_with('<') && s.ends_with('>') && s.size() >= 2) s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

bool LooksLikeMhtml(std::string_view bytes) {
  const std::string headers = AsciiLower(HeadersOf(bytes.substr(0, 8192)));
  if (headers.find("mime-version:") == std::string::npos) return false;
  const std::size_t type = headers.find("content-type:");
  if (type == std::string::npos) return false;
  const std::size_t related = headers.find("multipart/related", type);
  return related != std::string::npos && related - type < 64;
}

bool MhtmlPage(std::string_view bytes, std::string* page, std::string* error) {
  if (const std::optional<std::string> over = PartsOverLimit(bytes)) {
    *error = *over;
    return false;
  }
  if (!Gmime().error.empty()) {
    *error = "saved web pages are read with GMime, which did not load (" + Gmime().error + ")";
    return false;
  }
  Ref<GMimeStream> stream(
      Gmime().g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  Ref<GMimeParser> parser(Gmime().g_mime_parser_new_with_stream(stream.p));
  Ref<GMimeMessage> message(Gmime().g_mime_parser_construct_message(parser.p, nullptr));
  if (message.p == nullptr) {
    *error = "not a readable MIME message";
    return false;
  }
  GMimeObject* root = Gmime().g_mime_message_get_mime_part(message.p);
  if (root == nullptr) {
    *error = "a MIME message with no parts";
    return false;
  }
  const char* snapshot = Gmime().g_mime_object_get_header(reinterpret_cast<GMimeObject*>(message.p),
                                                  "Snapshot-Content-Location");
  std::string start;
  if (IsA(root, Gmime().g_mime_multipart_get_type())) start = Bare(Gmime().g_mime_object_get_content_type_parameter(root, "start"));

  GMimeObject* first = IsHtmlPart(root) ? root : nullptr;
  GMimeObject* chosen = nullptr;
  if (IsA(root, Gmime().g_mime_multipart_get_type())) {
    GMimePartIter* iter = Gmime().g_mime_part_iter_new(root);
    do {
      GMimeObject* current = Gmime().g_mime_part_iter_get_current(iter);
      if (current == nullptr || !IsHtmlPart(current)) continue;
      if (first == nullptr) first = current;
      const char* location = Gmime().g_mime_part_get_content_location(reinterpret_cast<GMimePart*>(current));
      const bool at_snapshot =
          snapshot != nullptr && location != nullptr && std::string_view(location) == snapshot;
      const bool is_start = !start.empty() && Bare(Gmime().g_mime_object_get_content_id(current)) == start;
      if (at_snapshot || is_start) {
        chosen = current;
        break;
      }
    } while (Gmime().g_mime_part_iter_next(iter));
    Gmime().g_mime_part_iter_free(iter);
  }
  if (chosen == nullptr) chosen = first;
  if (chosen == nullptr) {
    *error = "a saved web page (MHTML) with no HTML part";
    return false;
  }
  std::string html = DecodedContent(reinterpret_cast<GMimePart*>(chosen));
  const char* charset = Gmime().g_mime_object_get_content_type_parameter(chosen, "charset");
  if (charset != nullptr && *charset != '\0') {
    const std::string name = AsciiLower(charset);
    if (name != "utf-8" && name != "utf8") {
      if (std::optional<std::string> utf8 = CharsetToUtf8(html, name)) html = std::move(*utf8);
    }
  }
  *page = std::move(html);
  return true;
}

}  // namespace quillet::documents
