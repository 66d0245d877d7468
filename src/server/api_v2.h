// The second version of the server's API and its description: the typed
// summary (POST /v2/summarize, a JSON object or the raw article, as
// /v1/summarize takes them, answered with the schema 2 result of
// front/result_v2.h), the OpenAPI description of every route (GET
// /openapi.json) and the reference page made for people (GET /docs), both
// built into the server. The batch of /v2/batch is /v1/batch's with
// BatchOptions::schema 2, run by the session.
//
// Costs: a summary costs one run of the article and the placing of its
// sentences; the description and the page are constant texts.

#ifndef QUILLET_SERVER_API_V2_H_
#define QUILLET_SERVER_API_V2_H_

#include <string_view>

#include <boost/beast/http.hpp>

namespace quillet::server {

// The answer of /v2/summarize to a whole request whose header was taken:
// a raw body (Content-Type text/plain or application/octet-stream, the
// query as for /v1/) or a JSON object. Every parameter or member that is
// not known becomes an unknown_member note of the result; what cannot be
// read is a 400 with {"error": message}.
boost::beast::http::response<boost::beast::http::string_body> SummarizeV2(
    const boost::beast::http::request<boost::beast::http::string_body>& request);

// The OpenAPI 3.1 description of the server, JSON.
std::string_view OpenApiDescription();

// The reference page, one HTML file with its style inside.
std::string_view ApiReferencePage();

}  // namespace quillet::server

#endif  // QUILLET_SERVER_API_V2_H_
