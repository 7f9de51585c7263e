/*
 * Decides each web reply without sockets: a table of paths holds the built-in pages and pictures,
 * some replaced at construction by the screens' own files when those pass the screens' checks, and
 * Answer maps a method and target to a file, a JSON document from the feed or the layout, the
 * event stream, or an error. The two flags record which pictures stayed built-in, so the layout
 * can keep text clear of them.
 */
#include "server/web/web_site.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <fstream>
#include <iterator>
#include <optional>

#include "picture_check.h"
#include "server/web/page_layout.h"
#include "server/web/web_assets.h"

namespace web {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A file that cannot be sized, or is larger than the screens take, is never opened.
  if (error || size > pictures::kMaxPictureFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture file that a screen would use, by the screens' own rule: one that a screen refuses
// (not a picture of its kind, cut short, too large) leaves the built-in picture on the page too.
std::optional<std::string> ReadJpeg(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadFile(path);
  // A set result from the check refuses the bytes, and the built-in picture stays.
  if (bytes && pictures::CheckJpegBytes(*bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadLogo(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (bytes && pictures::CheckLogoBytes(*bytes)) return std::nullopt;
  return bytes;
}

WebReply Plain(int status, std::string text, bool close = false) {
  // The three flags in order: no event stream, not public, and close as asked.
  return {status, "text/plain; charset=utf-8", std::move(text) + "\n", false, false, close};
}

// The value of `name` in a query such as "w=1920&h=1080", if it is a plain decimal number.
std::optional<int> QueryNumber(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // A pair matches only as the name followed by '=': with "w", "w=1920" matches but "ww=1" and
    // "w" do not. The first matching pair decides, even when its value is refused.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      const std::string_view digits = pair.substr(name.size() + 1);
      int value = 0;
      const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // from_chars accepts a leading minus, so it is refused here; trailing text such as "12px",
      // an empty value or one beyond int also gives nullopt.
      if (error != std::errc() || at != digits.data() + digits.size() || digits.empty() || digits[0] == '-')
        return std::nullopt;
      return value;
    }
    if (end == std::string_view::npos) break;
    // In "w=1920&h=1080", looking for "h", the first pair is skipped and "h=1080" then yields
    // 1080.
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace

WebSite::WebSite(const std::filesystem::path& pictures_folder) {
  files_["/"] = {"text/html; charset=utf-8", std::string(assets::kIndexHtml)};
  files_["/screen.html"] = {"text/html; charset=utf-8", std::string(assets::kScreenHtml)};
  files_["/screen.js"] = {"text/javascript; charset=utf-8", std::string(assets::kScreenJs)};
  files_["/screen.css"] = {"text/css; charset=utf-8", std::string(assets::kScreenCss)};
  files_["/pictures/unit-and-score.jpg"] = {"image/jpeg", std::string(assets::kUnitAndScoreJpg)};
  files_["/pictures/score-alone.jpg"] = {"image/jpeg", std::string(assets::kScoreAloneJpg)};
  files_["/pictures/splash.jpg"] = {"image/jpeg", std::string(assets::kSplashJpg)};
  files_["/pictures/logo"] = {"image/gif", std::string(assets::kLogoGif)};
  if (pictures_folder.empty()) return;
  // The screens' own picture files: the score picture for both score backgrounds, the splash
  // picture, and a logo (a PNG before a GIF).
  if (auto score = ReadJpeg(pictures_folder / std::filesystem::path(u8"分值.jpg"))) {
    // One score file serves both score backgrounds: copied into the first, moved into the second.
    files_["/pictures/unit-and-score.jpg"].bytes = *score;
    files_["/pictures/score-alone.jpg"].bytes = std::move(*score);
    built_in_score_pictures_ = false;
  }
  if (auto splash = ReadJpeg(pictures_folder / std::filesystem::path(u8"竞赛.jpg")))
    files_["/pictures/splash.jpg"].bytes = std::move(*splash);
  // A PNG logo that passes is used; a GIF is tried only when the PNG is missing or refused.
  if (auto png = ReadLogo(pictures_folder / std::filesystem::path(u8"标志.png"))) {
    files_["/pictures/logo"] = {"image/png", std::move(*png)};
    built_in_logo_ = false;
  } else if (auto gif = ReadLogo(pictures_folder / std::filesystem::path(u8"标志.gif"))) {
    files_["/pictures/logo"] = {"image/gif", std::move(*gif)};
    built_in_logo_ = false;
  }
}

WebReply WebSite::Answer(std::string_view method, std::string_view target, const SeatFeed& feed) const {
  // Any other method gets 405 and the connection closes; the server adds the Allow header for it.
  if (method != "GET" && method != "HEAD") return Plain(405, "只接受 GET 和 HEAD 请求", true);
  const std::size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  // The query is everything after the first '?', empty when there is none.
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

  // Every seat's current state as JSON, marked readable by other sites' pages.
  if (path == "/api/screens") return {200, "application/json; charset=utf-8", SeatsJson(feed.All()) + "\n", false, true};
  // No body: the server sees event_stream and writes the stream itself.
  if (path == "/api/events") return {200, "text/event-stream; charset=utf-8", {}, true, true, true};
  if (path == "/api/layout") {
    const auto width = QueryNumber(query, "w");
    const auto height = QueryNumber(query, "h");
    // Both sizes must be plain numbers from 1 to kMaxPageSide; otherwise 400, and the connection
    // closes.
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxPageSide || *height > kMaxPageSide)
      return Plain(400, "w 和 h：页面的宽和高（像素），1 到 " + std::to_string(kMaxPageSide), true);
    return {200, "application/json; charset=utf-8", LayoutJson(*width, *height, built_in_score_pictures_, built_in_logo_) + "\n"};
  }
  std::string_view file = path;
  // /board and /screen/N, with N one character from '1' to '0' + kSeatCount, get the screen page,
  // while /screen.html itself maps to an empty path absent from the table, so its own address gets
  // 404.
  if (path == "/board" || (path.size() == 9 && path.substr(0, 8) == "/screen/" && path[8] >= '1' &&
                           path[8] <= '0' + kSeatCount))
    file = "/screen.html";
  else if (path == "/screen.html")
    file = {};
  const auto found = files_.find(file);
  if (found == files_.end()) return Plain(404, "没有这个页面");
  // The body is copied from the table into each reply.
  return {200, found->second.content_type, found->second.bytes};
}

WebReply BadRequest() { return Plain(400, "无法识别的请求", true); }
WebReply HeadersTooLarge() { return Plain(431, "请求头太长", true); }

}  // namespace web
