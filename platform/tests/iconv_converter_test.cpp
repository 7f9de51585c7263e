// The iconv converter's owner: an encoding the system lacks leaves it unopened, a known pair
// converts, and a whole text converts past what fills one chunk and past bytes that do not convert.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "iconv_converter.h"

namespace {

TEST(IconvConverter, AnUnknownEncodingLeavesItUnopened) {
  EXPECT_FALSE(platform::IconvConverter("NO-SUCH-ENCODING", "UTF-8").Opened());
  EXPECT_FALSE(platform::IconvConverter("GBK", "NO-SUCH-ENCODING").Opened());
}

TEST(IconvConverter, Utf8ToGbkConvertsAndMovesPastWhatItConverted) {
  const platform::IconvConverter converter("GBK", "UTF-8");
  ASSERT_TRUE(converter.Opened());
  std::string text = "比分";
  char* in = text.data();
  std::size_t in_left = text.size();
  char out[8];
  char* out_ptr = out;
  std::size_t out_left = sizeof out;
  EXPECT_EQ(converter.Convert(&in, &in_left, &out_ptr, &out_left), 0u);
  EXPECT_EQ(std::string(out, out_ptr), "\xB1\xC8\xB7\xD6");
  EXPECT_EQ(in_left, 0u);
  EXPECT_EQ(out_left, 4u);
}

TEST(IconvConverter, ConvertAllGoesOnPastAFullChunkAndPastWhatDoesNotConvert) {
  const platform::IconvConverter converter("GBK", "UTF-8");
  ASSERT_TRUE(converter.Opened());
  // Far more than one chunk of output before the stray byte, and Chinese after it.
  const std::string text = std::string(10000, 'a') + "\xFF" + "比分";
  std::vector<std::string> stuck_at;
  const std::string out = converter.ConvertAll(text, [&](std::string_view rest, std::string& so_far) {
    stuck_at.emplace_back(rest);
    so_far += "#";
    return std::size_t{1};
  });
  EXPECT_EQ(out, std::string(10000, 'a') + "#\xB1\xC8\xB7\xD6");
  EXPECT_EQ(stuck_at, std::vector<std::string>{"\xFF比分"});
}

}  // namespace
