// Reading one HTTP request the web side's way: Beast's parser with a header limit and no body,
// and the reply that a request which cannot be read gets.
#pragma once

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

#include "server/web/web_site.h"

namespace web {

// The request line and headers together; browsers send well under 2 KiB.
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

// GET and HEAD carry no body: a request with one is refused by the empty body.
using RequestParser = boost::beast::http::request_parser<boost::beast::http::empty_body>;

void ApplyLimits(RequestParser& parser);

// The reply to a request that failed to parse with `error`; nullopt when the failure is the
// peer's going away or falling silent, which gets no reply.
std::optional<WebReply> ReplyToReadError(const boost::system::error_code& error);

// The reply to the first request in `bytes` as the server gives it, for the tests and the fuzz
// target; nullopt while the bytes hold no whole request.
std::optional<WebReply> AnswerRequestText(std::string_view bytes, const WebSite& site, const SeatFeed& feed);

}  // namespace web
