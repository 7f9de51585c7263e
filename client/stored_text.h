// The client's stored texts are kept scrambled and turned into plain GBK bytes at each place of
// use, then dropped.
#pragma once

#include <string>

#include "client_texts.h"
#include "unscramble.h"

namespace client {

inline std::string Plain(const char* stored) {
  return scramble::UnscrambleCut(stored, client_texts::kTextKey);
}

}  // namespace client
