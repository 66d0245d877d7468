// The page: the files of the built page's folder (web/ with the WebAssembly
// module), embedded into the binary at build time (embed_web.cmake), so
// that the server never reads the disk to serve it. Lookups walk a table of
// a handful of entries.

#ifndef QUILLET_SERVER_WEB_FILES_H_
#define QUILLET_SERVER_WEB_FILES_H_

#include <cstddef>
#include <string_view>

namespace quillet::server {

struct WebFile {
  std::string_view name;   // the path below the folder, such as "index.html"
  std::string_view bytes;
};

// The embedded file named name (the request path without its leading
// "/"); nullptr when there is none.
const WebFile* FindWebFile(std::string_view name);

// The Content-Type of a file by the ending of its name; text types carry
// "charset=utf-8", and an unknown ending gives application/octet-stream.
std::string_view ContentTypeOf(std::string_view name);

namespace embedded {
extern const WebFile kWebFiles[];
extern const std::size_t kWebFileCount;
}  // namespace embedded

}  // namespace quillet::server

#endif  // QUILLET_SERVER_WEB_FILES_H_
