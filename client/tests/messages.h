// Server messages written out byte by byte, so the tests do not lean on the code they check.
#pragma once

#include <string>

#include "message_bytes.h"

namespace client::testmsg {

using namespace testsupport::bytes;

// A reply to seat '1': signature, seat byte, code, then `rest`.
inline std::string Reply(int code, const std::string& rest = std::string(1, '\0')) {
  return testsupport::bytes::Reply('1', code, rest);
}
inline std::string Result(const std::string& text) {
  return Reply(15, text);
}

}  // namespace client::testmsg
