/*
 * Reads HTTP requests with a Beast parser set up by ApplyLimits and decides how a read failure is
 * answered. AnswerRequestText drives the parser over a byte string until one request is complete.
 * It then passes the method and target to WebSite::Answer; incomplete input, a silent peer and
 * errors outside Beast's HTTP error category produce no reply.
 */
#include "server/web/request_reading.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

namespace web {

namespace http = boost::beast::http;

void ApplyLimits(RequestParser& parser) {
  parser.header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
  // A zero body limit turns any body byte into a parse error, which ReplyToReadError answers with
  // BadRequest.
  parser.body_limit(0);
  // With eager set, one put call may go past the header into the body, so a whole request can be
  // parsed in a single call.
  parser.eager(true);
}

std::optional<WebReply> ReplyToReadError(const boost::system::error_code& error) {
  if (error == http::error::header_limit) return HeadersTooLarge();
  // The peer closed, at the start of a request or in the middle of one: nobody to answer.
  if (error == http::error::end_of_stream || error == http::error::partial_message) return std::nullopt;
  // Any other error in Beast's HTTP error category, such as a header line without a colon or a
  // missing version, gets a 400; errors from other categories get nothing.
  if (error.category() == http::make_error_code(http::error::bad_method).category()) return BadRequest();
  return std::nullopt;
}

std::optional<WebReply> AnswerRequestText(std::string_view bytes, const WebSite& site, const SeatFeed& feed) {
  RequestParser parser;
  ApplyLimits(parser);
  boost::system::error_code error;
  while (!bytes.empty() && !parser.is_done()) {
    const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
    // need_more means these bytes hold no whole request yet.
    if (error == http::error::need_more) return std::nullopt;
    if (error) return ReplyToReadError(error);
    bytes.remove_prefix(used);
    // Zero bytes consumed with no error would loop forever, so it is treated as waiting for more.
    if (used == 0) return std::nullopt;
  }
  // The bytes ran out, or were empty from the start, before the request was complete.
  if (!parser.is_done()) return std::nullopt;
  const auto& request = parser.get();
  const auto method = request.method_string();
  const auto target = request.target();
  return site.Answer(std::string_view(method.data(), method.size()), std::string_view(target.data(), target.size()), feed);
}

}  // namespace web
