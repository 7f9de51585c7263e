// The web side's request reading: any bytes a browser, a proxy or a hostile peer sends get one of
// the answers the server gives, and nothing but GET and HEAD is ever served. The feed's texts:
// any bytes a result file holds come out as valid UTF-8 JSON on one line.
//
// An input's first byte picks: even, the rest is a request text; odd, the rest is a unit name
// and a score for a seat (each a text with a two-byte length).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "server/web/request_reading.h"
#include "server/web/seat_feed.h"
#include "server/web/web_site.h"
#include "utf8_text.h"

namespace {

void CheckRequest(std::string_view request) {
  static const web::WebSite site({});
  static const web::SeatFeed feed(web::WallClock::time_point{});
  const std::optional<web::WebReply> reply = web::AnswerRequestText(request, site, feed);
  if (!reply) return;
  const int status = reply->status;
  FUZZ_CHECK(status == 200 || status == 400 || status == 404 || status == 405 || status == 431);
  FUZZ_CHECK(!reply->content_type.empty());
  if (status == 200) FUZZ_CHECK(request.substr(0, 4) == "GET " || request.substr(0, 5) == "HEAD ");
  if (status == 400 || status == 431 || status == 405) FUZZ_CHECK(reply->close);
}

void CheckSeat(fuzz::Input& in) {
  web::SeatScreens screens;
  screens[0] = {web::View::kUnitAndScore, std::string(in.Text()), std::string(in.Text())};
  web::SeatFeed feed(web::WallClock::time_point{});
  const auto changed = feed.Update(screens, web::WallClock::time_point{});
  const std::string event = web::SeatStreamEvent(changed.at(0));
  FUZZ_CHECK(strings::IsUtf8(event));
  // One data line: an event ends at the first blank line.
  FUZZ_CHECK(event.find('\n') == event.size() - 2);
  FUZZ_CHECK(event.find('\r') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  if (in.Byte() % 2 == 0) {
    CheckRequest(in.Rest());
  } else {
    CheckSeat(in);
  }
  return 0;
}
