// A Boost.Beast body for the request bodies held whole: a string that
// grows as bytes arrive, never by what the header announces, up to a
// limit of its own (--max-body) and only while the server-wide budget
// (memory_budget.h) has room for its capacity. Beast's string_body
// reserves a declared Content-Length at once, so that a header alone can
// make the server allocate gigabytes; this one cannot.
//
// Errors of put: http::error::body_limit past the limit (413),
// errc::no_buffer_space when the budget has no room and
// errc::not_enough_memory when an allocation fails (both 503).
//
// Cost: the string doubles as it grows, each step copying what came
// before: about two copies of the body in all.

#ifndef QUILLET_SERVER_BOUNDED_BODY_H_
#define QUILLET_SERVER_BOUNDED_BODY_H_

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "server/memory_budget.h"

namespace quillet::server {

struct BoundedStringBody {
  struct value_type {
    std::string text;
    BudgetHold hold;            // the text's capacity, taken from the budget
    std::size_t limit = 0;      // the largest body taken
  };

  class reader {
   public:
    template <bool isRequest, class Fields>
    reader(boost::beast::http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

    void init(const boost::optional<std::uint64_t>&, boost::beast::error_code& ec) { ec = {}; }

    template <class ConstBufferSequence>
    std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& ec) {
      const std::size_t size = boost::beast::buffer_bytes(buffers);
      if (!Reserve(body_.text.size() + size, ec)) return 0;
      for (const auto buffer : boost::beast::buffers_range_ref(buffers)) {
        body_.text.append(static_cast<const char*>(buffer.data()), buffer.size());
      }
      ec = {};
      return size;
    }

    void finish(boost::beast::error_code& ec) { ec = {}; }

   private:
    // Room for needed bytes, the capacity doubling up to the limit.
    bool Reserve(std::size_t needed, boost::beast::error_code& ec) {
      std::string& text = body_.text;
      if (needed > body_.limit) {
        ec = boost::beast::http::error::body_limit;
        return false;
      }
      if (needed <= text.capacity()) return true;
      const std::size_t old_capacity = body_.hold.bytes();
      const std::size_t capacity =
          std::min(body_.limit, std::max({needed, 2 * text.capacity(), std::size_t{4096}}));
      if (!body_.hold.Grow(capacity)) {
        ec = boost::system::errc::make_error_code(boost::system::errc::no_buffer_space);
        return false;
      }
      try {
        // A new string reserves exactly what it is asked, where reserve
        // on a grown one may round up past what the budget gave.
        std::string grown;
        grown.reserve(capacity);
        grown.append(text);
        text.swap(grown);
      } catch (const std::bad_alloc&) {
        body_.hold.Shrink(capacity);
        ec = boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);
        return false;
      }
      body_.hold.Shrink(old_capacity);
      return true;
    }

    value_type& body_;
  };
};

}  // namespace quillet::server

#endif  // QUILLET_SERVER_BOUNDED_BODY_H_
