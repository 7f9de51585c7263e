// The result text of a result reply ("Team A,95", "-1,95") cut into its fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screen {

// A comma, CR or LF ends a field; CR and LF at the start of a field are skipped; empty fields are
// dropped. A ' or " opens a stretch that runs to the next quote of the same kind, inside which
// separators do not count; the quotes stay in the field. Blanks are kept.
std::vector<std::string> SplitResultFields(std::string_view text);

}  // namespace screen
