// The answers to whole request texts, as the server gives them: the routes, the methods, and the
// requests that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "server/web/page_layout.h"
#include "server/web/request_reading.h"
#include "server/web/web_site.h"

namespace web {
namespace {

struct RequestCase {
  const char* name;
  std::string request;
  int status;
  std::string content_type_start;
  bool close;
};

const std::string kHost = "Host: scoreboard\r\n\r\n";

const RequestCase kCases[] = {
    {"index", "GET / HTTP/1.1\r\n" + kHost, 200, "text/html", false},
    {"seat 1", "GET /screen/1 HTTP/1.1\r\n" + kHost, 200, "text/html", false},
    {"seat 5 as an overlay", "GET /screen/5?overlay=1 HTTP/1.1\r\n" + kHost, 200, "text/html", false},
    {"seat 6", "GET /screen/6 HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"seat 0", "GET /screen/0 HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"seat 11", "GET /screen/11 HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"the board", "GET /board HTTP/1.1\r\n" + kHost, 200, "text/html", false},
    {"the script", "GET /screen.js HTTP/1.1\r\n" + kHost, 200, "text/javascript", false},
    {"a picture", "GET /pictures/splash.jpg HTTP/1.1\r\n" + kHost, 200, "image/jpeg", false},
    {"the logo", "GET /pictures/logo HTTP/1.1\r\n" + kHost, 200, "image/gif", false},
    {"the feed", "GET /api/screens HTTP/1.1\r\n" + kHost, 200, "application/json", false},
    {"the stream", "GET /api/events HTTP/1.1\r\n" + kHost, 200, "text/event-stream", true},
    {"a layout", "GET /api/layout?w=1024&h=768 HTTP/1.1\r\n" + kHost, 200, "application/json", false},
    {"a layout too large", "GET /api/layout?w=16385&h=768 HTTP/1.1\r\n" + kHost, 400, "text/plain", true},
    {"a layout without a size", "GET /api/layout HTTP/1.1\r\n" + kHost, 400, "text/plain", true},
    {"a layout of -1", "GET /api/layout?w=-1&h=5 HTTP/1.1\r\n" + kHost, 400, "text/plain", true},
    {"HEAD", "HEAD /board HTTP/1.1\r\n" + kHost, 200, "text/html", false},
    {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 200, "text/html", false},
    {"unknown path", "GET /etc/passwd HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"a climb out", "GET /../../etc/passwd HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"the page's file name", "GET /screen.html HTTP/1.1\r\n" + kHost, 404, "text/plain", false},
    {"POST", "POST /api/screens HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405, "text/plain", true},
    {"DELETE", "DELETE / HTTP/1.1\r\n" + kHost, 405, "text/plain", true},
    {"a body on GET", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 400, "text/plain", true},
    {"no version", "GET /\r\n\r\n", 400, "text/plain", true},
    {"not HTTP", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400, "text/plain", true},
    {"a bad header line", "GET / HTTP/1.1\r\nno colon here\r\n\r\n", 400, "text/plain", true},
    {"headers too large", "GET / HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n", 431, "text/plain", true},
};

class RequestTableTest : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestTableTest, Answer) {
  const RequestCase& c = GetParam();
  const WebSite site({});
  const SeatFeed feed(WallClock::time_point{});
  const std::optional<WebReply> reply = AnswerRequestText(c.request, site, feed);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, c.status);
  EXPECT_EQ(reply->content_type.rfind(c.content_type_start, 0), 0u) << reply->content_type;
  EXPECT_EQ(reply->close, c.close);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestTableTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RequestTest, AnUnfinishedRequestWaitsForMore) {
  const WebSite site({});
  const SeatFeed feed(WallClock::time_point{});
  EXPECT_FALSE(AnswerRequestText("GET / HTTP/1.1\r\nHost: x\r\n", site, feed).has_value());
  EXPECT_FALSE(AnswerRequestText("", site, feed).has_value());
}

TEST(RequestTest, TheFeedIsEverySeatAndIsPublic) {
  const WebSite site({});
  const SeatFeed feed(WallClock::time_point(std::chrono::milliseconds(1797201000125)));
  const auto reply = AnswerRequestText("GET /api/screens HTTP/1.1\r\n\r\n", site, feed);
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->feed);
  const std::string none = R"("view":"none","unit":"","score":"","since":"2026-12-13T22:30:00.125Z"})";
  EXPECT_EQ(reply->body, "[{\"seat\":1," + none + ",{\"seat\":2," + none + ",{\"seat\":3," + none +
                             ",{\"seat\":4," + none + ",{\"seat\":5," + none + "]\n");
}

TEST(RequestTest, PictureFilesBesideTheServerReplaceTheBuiltInOnes) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "web_pictures";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / std::filesystem::path(u8"分值.jpg"), std::ios::binary) << "score picture";
  std::ofstream(folder / std::filesystem::path(u8"标志.png"), std::ios::binary) << "logo picture";
  const WebSite site(folder);
  const SeatFeed feed(WallClock::time_point{});
  const auto body = [&](const std::string& path) {
    return AnswerRequestText("GET " + path + " HTTP/1.1\r\n\r\n", site, feed).value();
  };
  EXPECT_EQ(body("/pictures/unit-and-score.jpg").body, "score picture");
  EXPECT_EQ(body("/pictures/score-alone.jpg").body, "score picture");
  EXPECT_NE(body("/pictures/splash.jpg").body, "score picture");
  EXPECT_EQ(body("/pictures/logo").body, "logo picture");
  EXPECT_EQ(body("/pictures/logo").content_type, "image/png");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace web
