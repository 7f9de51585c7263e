// The words the server says to its operator beyond the window's fixed captions: the status line's
// parts and the exit question (GBK, as the window shows them), and the lines of the day's record
// (UTF-8). Kept apart from the decisions so that the wording lives in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "poll_answer.h"
#include "result_file.h"
#include "server_core.h"

namespace server::messages {

// GBK, for the window.
std::string ListeningOnPort(const std::string& listening_status, std::uint16_t port);
std::string PortTaken(std::uint16_t port);
std::string OwnAddresses(const std::vector<std::string>& addresses);
std::string HotKeyTaken(const std::string& shortcut_text);
std::string ResultFileMissing(const std::string& file_name);
std::string ResultFileUnreadable(const std::string& file_name);
std::string ConfirmClose(std::size_t screens);
// Parts of the status line, most urgent first, in one line.
std::string StatusLine(const std::vector<std::string>& parts);

// UTF-8, for the log. Byte texts from outside (seat texts, file names) are shown as they are when
// they are printable ASCII, and byte by byte otherwise.
std::string Printable(const std::string& bytes);
std::string ChoiceName(ResultTextChoice choice);
std::string CloseReasonText(CloseReason reason);
std::string RefusalText(RegisterAction action);
// A result file loaded by the hotkey: how big, how it was written, how its texts are chosen, and
// the characters that GBK lacks, which the screens show as "?".
std::string ResultFileLoaded(const std::string& file_name, std::size_t lines, std::size_t bytes,
                             ResultFileEncoding encoding, ResultTextChoice choice,
                             const std::vector<std::string>& lost_characters);

}  // namespace server::messages
