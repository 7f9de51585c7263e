/*
 * Turns the server's stored texts, unscrambled with one key, into values the windows use: the
 * listening port, and the path and bytes of the chosen result file in a folder.
 */
#include "window_settings.h"

#include <charconv>
#include <stdexcept>

#include "result_file.h"
#include "server_texts.h"
#include "unscramble.h"

namespace server {

std::string Plain(const char* stored) {
  return scramble::Unscramble(stored, server_texts::kTextKey);
}

std::uint16_t ServerPort() {
  const std::string text = Plain(server_texts::kServerPort);
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars takes a minus sign, so negatives fall to the range check, and any text left after
  // the digits is refused.
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    throw std::invalid_argument("port");
  return static_cast<std::uint16_t>(port);
}

std::string ChosenResultFilePath(const std::string& folder, bool first_file) {
  return folder + Plain(first_file ? server_texts::kFirstResultFile : server_texts::kSecondResultFile);
}

std::optional<std::string> ReadChosenResultFile(const std::string& folder, bool first_file) {
  const std::string path = ChosenResultFilePath(folder, first_file);
  if (!ResultFileExists(path)) return std::nullopt;
  return ReadResultFile(path);
}

}  // namespace server
