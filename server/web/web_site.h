// What the web side answers to a request line: the pages, their pictures, the layout and the
// feed. No sockets here; the server carries the answers out.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "server/web/seat_feed.h"

namespace web {

struct WebReply {
  int status = 200;
  std::string content_type;
  std::string body;
  bool event_stream = false;  // the body is the feed's event stream, which follows the headers
  bool feed = false;          // may be read by pages of other sites (the feed is public)
  bool close = false;         // the connection closes after this reply
};

class WebSite {
 public:
  // Reads the picture files of `pictures_folder` that replace the built-in pictures, once, as the
  // screens read theirs at start. An empty path: the built-in pictures only.
  explicit WebSite(const std::filesystem::path& pictures_folder);

  // `target` is the request's target, the query included.
  WebReply Answer(std::string_view method, std::string_view target, const SeatFeed& feed) const;

 private:
  struct File {
    std::string content_type;
    std::string bytes;
  };
  std::map<std::string, File, std::less<>> files_;  // by path
  // Whether the pages show the built-in score pictures and logo, whose panel and marks text keeps clear of.
  bool built_in_score_pictures_ = true;
  bool built_in_logo_ = true;
};

// Whole request texts that the server cannot parse get this.
WebReply BadRequest();
WebReply HeadersTooLarge();

}  // namespace web
