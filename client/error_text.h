// The text of the error box: the error's own text, closed with a full stop unless it already
// ends in punctuation that sorts at or below ".".
#pragma once

#include <string>
#include <string_view>

namespace client {

std::string ErrorBoxText(std::string_view message);

}  // namespace client
