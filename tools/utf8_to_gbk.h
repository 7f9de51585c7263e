// UTF-8 to GBK for build tools and tests that write the texts the programs read: strict, a text
// that GBK cannot hold is an error, never a replacement character.
#pragma once

#include <string>

// Throws std::runtime_error when the text is not UTF-8 or not convertible to GBK.
std::string Utf8ToGbk(const std::string& utf8);
