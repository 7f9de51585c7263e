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

// One row: a whole request text, the expected status, the start of the content type, and whether
// the reply closes the connection.
struct RequestCase {
  const char* name;
  std::string request;
  int status;
  std::string content_type_start;
  bool close;
};

// kHost holds both the Host line and the blank line that ends the headers; rows without it write
// their own ending.
const std::string kHost = "Host: scoreboard\r\n\r\n";

// Only seats 1 to 5 have pages. A layout request whose size is missing, negative, or above 16384
// gets a 400 and a close. Refusals with 400, 405 or 431, and the event stream, close the
// connection, while a 404 keeps it open. The "not HTTP" row is raw bytes that form no request
// line, and 9000 header bytes exceed the 8192-byte limit.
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
  // Every row is a whole request, so a reply must come back.
  const std::optional<WebReply> reply = AnswerRequestText(c.request, site, feed);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, c.status);
  // rfind at position 0 checks that the content type starts with the expected text, which allows a
  // charset to follow.
  EXPECT_EQ(reply->content_type.rfind(c.content_type_start, 0), 0u) << reply->content_type;
  EXPECT_EQ(reply->close, c.close);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestTableTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Headers without their ending blank line, and empty input, both wait for more bytes rather than
// getting a reply.
TEST(RequestTest, AnUnfinishedRequestWaitsForMore) {
  const WebSite site({});
  const SeatFeed feed(WallClock::time_point{});
  EXPECT_FALSE(AnswerRequestText("GET / HTTP/1.1\r\nHost: x\r\n", site, feed).has_value());
  EXPECT_FALSE(AnswerRequestText("", site, feed).has_value());
}

TEST(RequestTest, TheFeedIsEverySeatAndIsPublic) {
  const WebSite site({});
  // The feed starts at a fixed time, so every seat's "since" is that time, and the body is the
  // array followed by a newline.
  const SeatFeed feed(WallClock::time_point(std::chrono::milliseconds(1797201000125)));
  const auto reply = AnswerRequestText("GET /api/screens HTTP/1.1\r\n\r\n", site, feed);
  ASSERT_TRUE(reply.has_value());
  // The reply is marked as the feed.
  EXPECT_TRUE(reply->feed);
  const std::string none = R"("view":"none","unit":"","score":"","since":"2026-12-13T22:30:00.125Z"})";
  EXPECT_EQ(reply->body, "[{\"seat\":1," + none + ",{\"seat\":2," + none + ",{\"seat\":3," + none +
                             ",{\"seat\":4," + none + ",{\"seat\":5," + none + "]\n");
}

// The screens' own picture files, by the screens' rule: a file that a screen would refuse leaves
// the built-in picture on the page too, and the files beside it are still served.
TEST(RequestTest, PictureFilesBesideTheServerReplaceTheBuiltInOnes) {
  // A whole JPEG of 32 x 16 pixels as far as its markers go: start, frame, scan, end.
  const std::string jpeg(
      "\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x20\x01\x01\x11\x00"
      "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9",
      29);
  // A GIF of 6 x 4: header, canvas, one frame, trailer.
  const std::string gif("GIF89a\x06\x00\x04\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x06\x00\x04\x00\x00\x02\x02\x44\x01\x00\x3B",
                        28);
  // A PNG of 6 x 4: signature, header, end.
  const std::string png(
      "\x89PNG\r\n\x1a\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x06\x00\x00\x00\x04\x08\x06\x00\x00\x00"
      "\x12\x34\x56\x78\x00\x00\x00\x00IEND\xAE\x42\x60\x82",
      45);
  // A null file kind means no file is written. score_used and splash_used say whether the served
  // picture should be the JPEG written to the folder.
  const struct {
    const char* name;
    const char* score;  // the score picture file: "whole", "cut", "random", or none
    const char* splash;
    const char* png;
    const char* gif;
    bool score_used, splash_used;
    const char* logo_type;  // "" for the built-in logo
  } cases[] = {
      {"all good", "whole", "whole", "whole", nullptr, true, true, "image/png"},
      {"random score, good splash", "random", "whole", nullptr, nullptr, false, true, ""},
      {"good score, cut splash", "whole", "cut", nullptr, nullptr, true, false, ""},
      {"cut PNG, good GIF", nullptr, nullptr, "cut", "whole", false, false, "image/gif"},
  };
  const auto folder = std::filesystem::path(testing::TempDir()) / "web_pictures";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case, so no file from an earlier case is left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto put = [&](const std::filesystem::path& name, const char* kind, const std::string& whole) {
      if (!kind) return;
      const std::string k = kind;
      // "cut" drops the last 6 bytes, "random" writes bytes that are no picture, and "whole"
      // writes the picture unchanged.
      const std::string bytes = k == "cut"      ? whole.substr(0, whole.size() - 6)
                                : k == "random" ? std::string("\x0D\xBD\x17\x90 random")
                                                : whole;
      std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    // One score file stands for both score views, which is why both are checked against score_used
    // below.
    put(std::filesystem::path(u8"分值.jpg"), c.score, jpeg);
    put(std::filesystem::path(u8"竞赛.jpg"), c.splash, jpeg);
    put(std::filesystem::path(u8"标志.png"), c.png, png);
    put(std::filesystem::path(u8"标志.gif"), c.gif, gif);
    // The site is built after the files are written, once for each case.
    const WebSite site(folder);
    const SeatFeed feed(WallClock::time_point{});
    const auto body = [&](const std::string& path) {
      return AnswerRequestText("GET " + path + " HTTP/1.1\r\n\r\n", site, feed).value();
    };
    EXPECT_EQ(body("/pictures/unit-and-score.jpg").body == jpeg, c.score_used);
    EXPECT_EQ(body("/pictures/score-alone.jpg").body == jpeg, c.score_used);
    EXPECT_EQ(body("/pictures/splash.jpg").body == jpeg, c.splash_used);
    const std::string logo_body = body("/pictures/logo").body;
    // With the built-in logo, the served bytes must be neither written file. Otherwise the content
    // type shows which file was used: a cut PNG gives way to a whole GIF.
    if (std::string(c.logo_type).empty()) {
      EXPECT_TRUE(logo_body != png && logo_body != gif);
    } else {
      EXPECT_EQ(body("/pictures/logo").content_type, c.logo_type);
    }
  }
  // The folder is removed once all cases have run.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace web
