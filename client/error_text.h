// The text of the error box: the error's own text (UTF-8), closed with a full stop. A text that
// ends in a Chinese character takes the Chinese full stop; one that ends in Chinese punctuation
// or in ASCII punctuation that sorts at or below "." is left as it is; any other takes ".".
#pragma once

#include <string>
#include <string_view>

namespace client {

std::string ErrorBoxText(std::string_view message);

}  // namespace client
