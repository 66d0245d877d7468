#include "front/fetch.h"

#if QUILLET_FETCH_WITH_CURL
#include <curl/curl.h>
#include <dlfcn.h>
#endif
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#ifndef QUILLET_VERSION
#define QUILLET_VERSION "0"
#endif

namespace quillet::front {

namespace {

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                        s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

#if QUILLET_FETCH_WITH_CURL

// libcurl's functions, from the library loaded on the first fetch. It
// and the thirty libraries it needs (TLS, Kerberos, LDAP, SSH, HTTP/2)
// are not loaded when a program starts: binding their symbols cost every
// start of every program that reads only files a few milliseconds, a
// tenth of reading a 1 MiB page.
struct CurlLibrary {
  std::string error;  // why it did not load; empty once it did
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// Loads libcurl (the library the build was made against, by its soname)
// and makes its global set-up; never unloaded.
CurlLibrary LoadCurl() {
  CurlLibrary curl;
  void* handle = dlopen(QUILLET_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    curl.error = why != nullptr ? why : QUILLET_CURL_SONAME " did not load";
    return curl;
  }
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function == nullptr && curl.error.empty()) {
      curl.error = std::string(QUILLET_CURL_SONAME " has no ") + name;
    }
  };
  find(curl.global_init, "curl_global_init");
  find(curl.easy_init, "curl_easy_init");
  find(curl.easy_setopt, "curl_easy_setopt");
  find(curl.easy_getinfo, "curl_easy_getinfo");
  find(curl.easy_strerror, "curl_easy_strerror");
  find(curl.easy_cleanup, "curl_easy_cleanup");
  find(curl.multi_init, "curl_multi_init");
  find(curl.multi_add_handle, "curl_multi_add_handle");
  find(curl.multi_perform, "curl_multi_perform");
  find(curl.multi_info_read, "curl_multi_info_read");
  find(curl.multi_poll, "curl_multi_poll");
  find(curl.multi_remove_handle, "curl_multi_remove_handle");
  find(curl.multi_cleanup, "curl_multi_cleanup");
  find(curl.slist_append, "curl_slist_append");
  find(curl.slist_free_all, "curl_slist_free_all");
  if (curl.error.empty()) curl.global_init(CURL_GLOBAL_DEFAULT);
  return curl;
}

// libcurl, loaded by the first call: curl_global_init is not thread-safe,
// and a function's static is made once whatever the threads.
const CurlLibrary& Curl() {
  static const CurlLibrary curl = LoadCurl();
  return curl;
}

// What the callbacks of one transfer share with FetchUrl.
struct Transfer {
  const FetchOptions* options = nullptr;
  FetchedPage* page = nullptr;
  bool too_large = false;
  std::string refused;            // why the policy refused a connection
  std::string content_language;   // of the last answer's headers
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string& bytes = transfer->page->bytes;
  // The decoded body counts: a small compressed answer may unpack to much.
  if (bytes.size() + n > transfer->options->max_bytes) {
    transfer->too_large = true;
    return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
  }
  bytes.append(data, n);
  return n;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // A new answer (after a redirect) starts with its status line.
  if (line.starts_with("HTTP/")) transfer->content_language.clear();
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos &&
      LowerAscii(line.substr(0, colon)) == "content-language") {
    transfer->content_language = std::string(Trim(line.substr(colon + 1)));
  }
  return size * count;
}

curl_socket_t OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* transfer = static_cast<Transfer*>(user);
  if (purpose == CURLSOCKTYPE_IPCXN) {
    const std::optional<IpAddress> ip = AddressOfSockaddr(&address->addr);
    int port = 0;
    if (address->family == AF_INET) {
      port = ntohs(reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_port);
    } else if (address->family == AF_INET6) {
      port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_port);
    }
    if (!ip) {
      transfer->refused = "the address is neither IPv4 nor IPv6";
      return CURL_SOCKET_BAD;
    }
    if (IsRefusedPort(port)) {
      transfer->refused = "port " + std::to_string(port) + " is not one web pages are served on";
      return CURL_SOCKET_BAD;
    }
    std::string why;
    if (transfer->options->policy != nullptr && !transfer->options->policy->Permits(*ip, &why)) {
      transfer->refused = why;
      return CURL_SOCKET_BAD;
    }
  }
  return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// The phase a time-out came in, from how far the transfer got.
std::string TimeoutPhase(CURL* curl) {
  curl_off_t looked_up = 0, connected = 0, first_byte = 0;
  Curl().easy_getinfo(curl, CURLINFO_NAMELOOKUP_TIME_T, &looked_up);
  Curl().easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
  Curl().easy_getinfo(curl, CURLINFO_STARTTRANSFER_TIME_T, &first_byte);
  if (connected == 0) return looked_up == 0 ? "looking up the name" : "connecting";
  if (first_byte == 0) return "waiting for the answer";
  return "reading the page";
}

std::string Seconds(std::chrono::milliseconds ms) {
  const long long whole = ms.count() / 1000;
  const long long tenths = ms.count() % 1000 / 100;
  return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + " s";
}

std::string StatusWords(long status) {
  switch (status) {
    case 401:
      return "the page needs a login";
    case 403:
      return "forbidden: the site may refuse programs (try another --user-agent)";
    case 404:
      return "not found: no page at that address";
    case 410:
      return "gone: the page was removed";
    case 429:
      return "too many requests: the site asks to wait";
    default:
      break;
  }
  if (status >= 500) return "the site's server failed; try again later";
  return "the site refused the request";
}

// The note for a transfer that ended with code.
Note FailureNote(CURLcode code, CURL* curl, const Transfer& transfer, const FetchOptions& options) {
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return Note{NoteCode::kTooLarge,
                "the page is too large (more than " +
                    std::to_string(options.max_bytes >> 20 ? options.max_bytes >> 20
                                                            : options.max_bytes) +
                    (options.max_bytes >> 20 ? " MiB)" : " bytes)")};
  }
  if (!transfer.refused.empty()) {
    return Note{NoteCode::kForbiddenAddress, "refused to connect: " + transfer.refused};
  }
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return Note{NoteCode::kNotHttp, "only http and https addresses are fetched (also after a redirect)"};
    case CURLE_URL_MALFORMAT:
      return Note{NoteCode::kNotHttp, "not a valid http or https address"};
    case CURLE_COULDNT_RESOLVE_HOST:
      return Note{NoteCode::kNameNotFound, "the host name was not found"};
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Note{NoteCode::kNameNotFound, "the proxy's name was not found"};
    case CURLE_COULDNT_CONNECT:
      return Note{NoteCode::kConnectionRefused, "the connection was refused (no server there?)"};
    case CURLE_OPERATION_TIMEDOUT: {
      const std::string phase = TimeoutPhase(curl);
      const auto limit = phase == "connecting" || phase == "looking up the name"
                             ? std::min(options.connect_timeout, options.timeout)
                             : options.timeout;
      return Note{NoteCode::kTimedOut, "timed out " + phase + " (limit " + Seconds(limit) + ")"};
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return Note{NoteCode::kRedirectLoop, "more than " + std::to_string(kMaxRedirects) +
                                               " redirects (a redirect loop?)"};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
      return Note{NoteCode::kTlsFailure,
                  std::string("the secure connection failed: ") + Curl().easy_strerror(code)};
    case CURLE_ABORTED_BY_CALLBACK:
      return Note{NoteCode::kFetchCancelled, "the fetch was cancelled"};
    default:
      return Note{NoteCode::kFetchFailed,
                  std::string("the fetch failed: ") + Curl().easy_strerror(code)};
  }
}

struct CurlDeleter {
  void operator()(CURL* curl) const { Curl().easy_cleanup(curl); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { Curl().multi_cleanup(multi); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { Curl().slist_free_all(list); }
};

void SetOptions(CURL* curl, const FetchOptions& options, Transfer* transfer, curl_slist* resolve) {
  Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  Curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  Curl().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  Curl().easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easy_setopt(curl, CURLOPT_USERAGENT,
                   options.user_agent.empty() ? DefaultUserAgent().c_str() : options.user_agent.c_str());
  Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) Curl().easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
  // A policy sees only the proxy's address, so the environment's proxies
  // are not taken then; a named proxy is the operator's choice.
  if (!options.proxy.empty()) {
    Curl().easy_setopt(curl, CURLOPT_PROXY, options.proxy.c_str());
  } else if (options.policy != nullptr) {
    Curl().easy_setopt(curl, CURLOPT_PROXY, "");
  }
  Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  Curl().easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
  Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
  Curl().easy_setopt(curl, CURLOPT_HEADERDATA, transfer);
  Curl().easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  Curl().easy_setopt(curl, CURLOPT_OPENSOCKETDATA, transfer);
  if (resolve != nullptr) Curl().easy_setopt(curl, CURLOPT_RESOLVE, resolve);
}

// Runs the transfer, polling the cancel flag; the transfer's result code.
CURLcode Perform(CURL* curl, const std::atomic<bool>* cancel) {
  std::unique_ptr<CURLM, MultiDeleter> multi(Curl().multi_init());
  if (!multi) return CURLE_OUT_OF_MEMORY;
  Curl().multi_add_handle(multi.get(), curl);
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    const CURLMcode m = Curl().multi_perform(multi.get(), &running);
    if (m != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      result = CURLE_GOT_NOTHING;
      while (CURLMsg* msg = Curl().multi_info_read(multi.get(), &left)) {
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
      }
      break;
    }
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    Curl().multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  Curl().multi_remove_handle(multi.get(), curl);
  return result;
}

#endif  // QUILLET_FETCH_WITH_CURL

}  // namespace

std::string DefaultUserAgent() {
  return std::string("Quillet/") + QUILLET_VERSION + " (+https://quillet.org/)";
}

bool IsHttpUrl(std::string_view text) {
  const std::string head = LowerAscii(text.substr(0, 8));
  return head.starts_with("http://") || head.starts_with("https://");
}

void SplitContentType(std::string_view content_type, std::string* media_type,
                      std::string* charset) {
  const std::size_t semicolon = content_type.find(';');
  *media_type = LowerAscii(Trim(content_type.substr(0, semicolon)));
  charset->clear();
  std::string_view rest =
      semicolon == std::string_view::npos ? std::string_view() : content_type.substr(semicolon + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view parameter = Trim(rest.substr(0, end));
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos &&
        LowerAscii(Trim(parameter.substr(0, equals))) == "charset") {
      std::string_view value = Trim(parameter.substr(equals + 1));
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      *charset = LowerAscii(value);
    }
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
}

std::string PageName(std::string_view url) {
  const std::size_t scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return "";
  return std::string(rest.substr(rest.rfind('/') + 1));
}

TextEncoding EncodingOfCharset(std::string_view charset) {
  const std::string name = LowerAscii(charset);
  if (name == "gb2312" || name == "gbk" || name == "x-gbk" || name == "gb18030" ||
      name == "cp936" || name == "euc-cn") {
    return TextEncoding::kGb18030;
  }
  if (name == "utf-8" || name == "utf8") return TextEncoding::kUtf8;
  if (name == "utf-16" || name == "utf-16le" || name == "utf-16be") return TextEncoding::kUtf16;
  return TextEncoding::kAuto;
}

#if QUILLET_FETCH_WITH_CURL

bool FetchUrl(std::string_view url, const FetchOptions& options, FetchedPage* page, Note* error) {
  *page = FetchedPage();
  if (!IsHttpUrl(url)) {
    *error = Note{NoteCode::kNotHttp, "only http and https addresses are fetched"};
    return false;
  }
  if (!Curl().error.empty()) {
    *error = Note{NoteCode::kFetchFailed, "the fetch failed: libcurl did not load (" + Curl().error + ")"};
    return false;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(Curl().easy_init());
  if (!curl) {
    *error = Note{NoteCode::kFetchFailed, "the fetch failed: out of memory"};
    return false;
  }
  curl_slist* list = nullptr;
  for (const std::string& entry : options.resolve) list = Curl().slist_append(list, entry.c_str());
  std::unique_ptr<curl_slist, SlistDeleter> resolve(list);

  Transfer transfer;
  transfer.options = &options;
  transfer.page = page;
  const std::string address(url);
  Curl().easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  SetOptions(curl.get(), options, &transfer, resolve.get());
  const CURLcode code = Perform(curl.get(), options.cancel);

  char* final_url = nullptr;
  Curl().easy_getinfo(curl.get(), CURLINFO_EFFECTIVE_URL, &final_url);
  page->final_url = final_url != nullptr ? final_url : address;
  Curl().easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &page->status);
  if (code != CURLE_OK) {
    page->bytes.clear();
    *error = FailureNote(code, curl.get(), transfer, options);
    return false;
  }
  if (page->status >= 400) {
    page->bytes.clear();
    *error = Note{NoteCode::kHttpStatus,
                  "HTTP " + std::to_string(page->status) + ": " + StatusWords(page->status)};
    return false;
  }
  char* type = nullptr;
  Curl().easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
  page->content_type = type != nullptr ? type : "";
  SplitContentType(page->content_type, &page->media_type, &page->charset);
  page->content_language = transfer.content_language;
  return true;
}

#else  // QUILLET_FETCH_WITH_CURL

// A build for another processor has no libcurl of its own: it reads files.
bool FetchUrl(std::string_view, const FetchOptions&, FetchedPage* page, Note* error) {
  *page = FetchedPage();
  *error = Note{NoteCode::kFetchFailed, "this build of Quillet fetches no links (built without libcurl)"};
  return false;
}

#endif  // QUILLET_FETCH_WITH_CURL

}  // namespace quillet::front
