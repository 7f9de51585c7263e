// The score window's tests read settings files but never write one: the writing half of the
// settings library is the Windows client's, which this tree does not build yet.
#include "file_replace.h"

namespace settings {

bool ReplaceFileContent(const std::string&, std::string_view) {
  return false;
}

}  // namespace settings
