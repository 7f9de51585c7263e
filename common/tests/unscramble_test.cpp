#include "unscramble.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scramble_inverse.h"
#include "test_helpers.h"

namespace scramble {
namespace {

using test::Dump;

// Key characters '1' '2' '3' '4' are 0x31 0x32 0x33 0x34: a pair equal to its key character
// gives x = 0, which makes the expected bytes easy to work out by hand.
constexpr int kKey = 1234;

struct UnscrambleCase {
  const char* name;
  const char* scrambled;
  std::string plain;
};

class UnscrambleWhole : public testing::TestWithParam<UnscrambleCase> {};

TEST_P(UnscrambleWhole, GivesThePlainBytes) {
  EXPECT_EQ(Dump(Unscramble(GetParam().scrambled, kKey)), Dump(GetParam().plain));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnscrambleWhole,
    testing::Values(
        // seed 0x10; 0x25 ^ '1' = 0x14 = 20 > 16, so 20 - 16.
        UnscrambleCase{"four_digits_one_character", "1025", "\x04"},
        UnscrambleCase{"x_equal_to_prev_wraps_to_255", "1021", "\xFF"},  // x = 0x10
        UnscrambleCase{"x_one_below_prev_gives_254", "103E", "\xFE"},    // x = 0x0F
        UnscrambleCase{"x_one_above_prev_gives_1", "1020", "\x01"},      // x = 0x11
        UnscrambleCase{"wrap_adds_255_not_256", "1034", "\xF4"},         // prev 16, x = 5: 244
        UnscrambleCase{"zero_after_a_pair_of_255", "FF31", std::string(1, '\0')},
        // Each pair equals its key character (x = 0), so c = 255 - prev, and prev must be the
        // raw previous pair: 255 - 0, 255 - 0x31, ... The fifth character uses key character 1.
        UnscrambleCase{"key_cycles_and_prev_is_the_raw_pair", "003132333431", "\xFF\xCE\xCD\xCC\xCB"},
        UnscrambleCase{"five_digits_last_one_ignored", "10255", "\x04"},
        UnscrambleCase{"three_digits_read_the_last_alone", "102", "#"},  // 0x02 ^ '1' = 51; 51 - 16
        UnscrambleCase{"lower_case_digits", "10ff", "\xBE"},             // 0xFF ^ '1' = 206; 206 - 16
        UnscrambleCase{"zero_in_the_middle_stays", "8DFF3247", std::string("A\0B", 3)}),
    test::ByName());

TEST(UnscrambleCut, EndsBeforeTheFirstZeroByte) {
  EXPECT_EQ(Dump(UnscrambleCut("8DFF3247", kKey)), Dump("A"));
  EXPECT_EQ(UnscrambleCut("FF31", kKey), "");
  EXPECT_EQ(Dump(UnscrambleCut("003132333431", kKey)), Dump("\xFF\xCE\xCD\xCC\xCB"));
}

TEST(Unscramble, KeyDigitsAreTheKeyCharacters) {
  // The same stored form under another key gives another text: x = 0x25 ^ '9' = 0x1C.
  EXPECT_EQ(Dump(Unscramble("1025", 9999)), Dump("\x0C"));
}

struct MalformedCase {
  const char* name;
  const char* scrambled;
  const char* message;
};

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, RaisesTheConversionError) {
  try {
    (void)Unscramble(GetParam().scrambled, kKey);
    FAIL() << "no error for " << GetParam().scrambled;
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  EXPECT_THROW((void)UnscrambleCut(GetParam().scrambled, kKey), ConversionError);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Malformed,
    testing::Values(MalformedCase{"two_digits", "10", "'$' is not a valid integer value"},
                    MalformedCase{"one_digit", "1", "'$' is not a valid integer value"},
                    MalformedCase{"empty", "", "'$' is not a valid integer value"},
                    MalformedCase{"bad_seed_pair", "Z025", "'$Z0' is not a valid integer value"},
                    MalformedCase{"bad_later_pair", "10252G", "'$2G' is not a valid integer value"},
                    MalformedCase{"bad_single_last_digit", "10g", "'$g' is not a valid integer value"},
                    MalformedCase{"sign_is_not_a_digit", "10+1", "'$+1' is not a valid integer value"},
                    MalformedCase{"blank_is_not_a_digit", "10 1", "'$ 1' is not a valid integer value"}),
    test::ByName());

// ---- Round trip through the build-time inverse ---------------------------------------------

TEST(RoundTrip, AnyTextWithoutZeroBytesUnderEverySeed) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(1, 40);
  for (const int key : {1000, 1234, 5173, 6284, 7395, 9999}) {
    for (int sample = 0; sample < 20; ++sample) {
      std::string plain(static_cast<std::size_t>(length(random)), '\0');
      for (char& c : plain) c = static_cast<char>(byte(random));
      for (int seed = 0; seed < 256; ++seed) {
        const std::string stored = Scramble(plain, key, static_cast<std::uint8_t>(seed));
        ASSERT_EQ(stored.size(), 2 * (plain.size() + 1));
        ASSERT_EQ(Dump(Unscramble(stored, key)), Dump(plain)) << "key " << key << " seed " << seed;
        ASSERT_EQ(UnscrambleCut(stored, key), plain);
      }
    }
  }
}

TEST(RoundTrip, TextsFromEveryPairAfterEveryPairAtEveryKeyPosition) {
  // Texts made from every (previous pair, pair) combination under each of the four key
  // characters, so that every case of the wrap is met, come back through the inverse. (The
  // stored form itself need not: x = 0 and x = 255 after a pair of 0 give the same character.)
  auto hex = [](int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[value >> 4], kDigits[value & 15]};
  };
  for (int position = 0; position < 4; ++position) {
    for (int previous = 0; previous < 256; ++previous) {
      std::string head;
      for (int i = 0; i < position; ++i) head += hex(0x5A);
      head += hex(previous);
      for (int current = 0; current < 256; ++current) {
        const std::string stored = head + hex(current);
        const std::string plain = Unscramble(stored, kKey);
        ASSERT_EQ(plain.size(), static_cast<std::size_t>(position) + 1);
        const auto seed = static_cast<std::uint8_t>(position == 0 ? previous : 0x5A);
        ASSERT_EQ(Dump(Unscramble(Scramble(plain, kKey, seed), kKey)), Dump(plain)) << stored;
      }
    }
  }
}

TEST(RoundTrip, AZeroByteRightAfterAPairOf255) {
  // 'A' under key character 1 from seed 0x8D gives the pair 0xFF, after which a 0 can follow.
  const std::string plain("A\0B", 3);
  const std::string stored = Scramble(plain, kKey, 0x8D);
  EXPECT_EQ(stored, "8DFF3247");
  EXPECT_EQ(Dump(Unscramble(stored, kKey)), Dump(plain));
  EXPECT_THROW((void)Scramble(plain, kKey, 0x10), std::invalid_argument);
}

}  // namespace
}  // namespace scramble
