// SPDX-License-Identifier: MIT
#include "bank/scramble.h"

#include <gtest/gtest.h>

#include <random>

#include "bank/gbk.h"
#include "base/error.h"
#include "tests/support/expect_error.h"

namespace zuvo {
namespace {

// The low byte of v as two upper-case hex digits: 0x41 gives "41".
std::string hexPair(unsigned v) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[v >> 4], digits[v & 15]};
}

// Kept as unsigned so that the XORs in the cases stay in 0 to 255 instead of taking a negative
// char's sign.
const unsigned kKey0 = static_cast<unsigned char>(kScrambleKey[0]);

TEST(ScrambleKey, Has36BytesInItsRange) {
    // 0x9B to 0xB1 is also the range checked for every stored byte in the ScrambleText test.
    ASSERT_EQ(kScrambleKey.size(), 36u);
    for (char c : kScrambleKey) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x9B);
        EXPECT_LE(static_cast<unsigned char>(c), 0xB1);
    }
}

struct DecodeCase {
    const char* name;
    std::string input;
    std::string expected;
};

class UncrypKeyCases : public testing::TestWithParam<DecodeCase> {};

// The first hex pair is the seed. Each next pair is XORed with the key byte at its index, wrapping
// after 36, and the previous pair (first the seed) is subtracted. A result of zero or less gets
// 255 added: seed 0x10 and 0x10 give 0xFF, and seed 0x20 with 0x10 gives 0xEF.
TEST_P(UncrypKeyCases, Decodes) { EXPECT_EQ(UncrypKey(GetParam().input, kScrambleKey), GetParam().expected); }

std::string keyTwiceAround() {
    // Seed 00 and pairs 00: every output byte is its key byte, so byte 37 shows which key byte it used.
    return std::string(kScrambleKey) + kScrambleKey[0];
}

// With seed 00 and all pairs 00, each output byte is its key byte, so 37 pairs give the 36 key
// bytes followed by the first one again. A three-character input reads its last character as a
// one-digit pair, while the five-character case drops its last character.
INSTANTIATE_TEST_SUITE_P(
    Edges, UncrypKeyCases,
    testing::Values(DecodeCase{"seed_pair_and_one_pair", "00" + hexPair(0x41 ^ kKey0), "A"},
                    DecodeCase{"xor_equals_previous_gives_255", "10" + hexPair(0x10 ^ kKey0), "\xFF"},
                    DecodeCase{"xor_below_previous_wraps_by_255", "20" + hexPair(0x10 ^ kKey0),
                               std::string(1, char(0x10 + 255 - 0x20))},
                    DecodeCase{"previous_is_the_pair_not_the_xor",
                               "00" + hexPair(0x41 ^ kKey0) +
                                   hexPair(((0x41 ^ kKey0) + 1) ^ static_cast<unsigned char>(kScrambleKey[1])),
                               std::string("A") + '\x01'},
                    DecodeCase{"lower_case_hex", "00" + std::string("e2"), std::string(1, char(0xE2 ^ kKey0))},
                    DecodeCase{"odd_length_ignores_last_character", "00" + hexPair(0x41 ^ kKey0) + "F", "A"},
                    DecodeCase{"three_characters_read_one_digit", "005", std::string(1, char(5 ^ kKey0))},
                    DecodeCase{"byte_37_uses_the_first_key_byte_again", "00" + std::string(74, '0'), keyTwiceAround()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    std::string input;
    const char* message;
};

class UncrypKeyFailures : public testing::TestWithParam<FailCase> {};

TEST_P(UncrypKeyFailures, NameTheOffendingCharacters) {
    // Each message quotes a '$' followed by the pair that failed to parse. With no pair after the
    // seed (empty, one character, or the seed alone), nothing follows the '$'. A sign or a blank
    // is not taken as part of a number.
    EXPECT_THROW_MSG(UncrypKey(GetParam().input, kScrambleKey), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Edges, UncrypKeyFailures,
                         testing::Values(FailCase{"empty", "", "'$' is not a valid integer value"},
                                         FailCase{"one_character", "0", "'$' is not a valid integer value"},
                                         FailCase{"seed_only", "A0", "'$' is not a valid integer value"},
                                         FailCase{"bad_seed", "G0E2", "'$G0' is not a valid integer value"},
                                         FailCase{"bad_pair", "00E2x1", "'$x1' is not a valid integer value"},
                                         FailCase{"blank_in_pair", "00 1", "'$ 1' is not a valid integer value"},
                                         FailCase{"sign_is_no_digit", "00-1", "'$-1' is not a valid integer value"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mdtoeditstr, SubtractsModulo256ByteByByte) {
    // Each byte minus 6, mod 256: 0x00 becomes 0xFA, 0x05 becomes 0xFF, and 0xFF becomes 0xF9.
    EXPECT_EQ(mdtoeditstr(std::string("\x00\x05\xFF", 3), 6), "\xFA\xFF\xF9");
    EXPECT_EQ(mdtoeditstr("", 51), "");
}

// UncrypKey refuses an empty input, so mdtoTm must turn an empty field into empty text before
// decoding.
TEST(MdtoTm, EmptyStaysEmpty) { EXPECT_EQ(mdtoTm(""), ""); }

TEST(MdtoTm, ShiftsBy107BeforeReadingPairs) {
    // "00" + pair shifted up by 51 + 56 is what the bank holds.
    std::string stored = mdtoeditstr("00" + hexPair(0x41 ^ kKey0), static_cast<std::uint8_t>(256 - 107));
    EXPECT_EQ(mdtoTm(stored), "A");
}

TEST(MdtoTm, ReportsShiftedCharactersOfABrokenField) {
    // 0xE5 shifted down by 107 reads "z"; "j" reads 0xFF, which is no GBK character and shows as an escape.
    EXPECT_THROW_MSG(mdtoTm("\xE5\xE5\x9B\x9B"), "'$zz' is not a valid integer value");
    EXPECT_THROW_MSG(mdtoTm("jj"), "'$\\xFF\\xFF' is not a valid integer value");
}

TEST(ScrambleText, IsTheExactInverseForEverySeed) {
    // The text is converted to GBK first, so the scramble works on GBK bytes.
    const std::string chinese = utf8ToGbk("驾驶机动车在道路上行驶，应当遵守右侧通行的原则。ABC abc 123");
    std::string everyByte;
    // Byte 0 is left out because scrambleText refuses NUL.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    for (const std::string& plain : {chinese, everyByte, std::string("x"), std::string()}) {
        for (int seed = 0; seed < 256; ++seed) {
            const std::string stored = scrambleText(plain, static_cast<std::uint8_t>(seed));
            ASSERT_EQ(mdtoTm(stored), plain) << "seed " << seed;
            for (char c : stored) {
                // '0' + 107 = 0x9B and 'F' + 107 = 0xB1, so the stored text is upper-case hex
                // shifted up by 107.
                ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x9B && static_cast<unsigned char>(c) <= 0xB1);
            }
        }
    }
}

// GBK reads and writes the same on every system: as glibc's CP936, with the euro sign at 0x80. Code page 936 of
// Windows also maps the user-defined areas, some unassigned pairs and 0xFF to characters of private use, which glibc
// refuses: they are refused everywhere, so a bank or a Setting.ini written on one system reads alike on the other.
struct GbkPair {
    const char* name;
    std::string utf8;
    std::string gbk;
};

class GbkPairs : public testing::TestWithParam<GbkPair> {};

// Testing both directions makes each row a round trip. The em dash and the horizontal bar stay
// distinct as A1AA and A844.
TEST_P(GbkPairs, ConvertBothWays) {
    EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().gbk);
    EXPECT_EQ(gbkToUtf8(GetParam().gbk), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Gbk, GbkPairs,
                         testing::Values(GbkPair{"chinese_and_ascii", "第1题 a", "\xB5\xDA\x31\xCC\xE2 a"},
                                         GbkPair{"euro_sign_at_0x80", "€", "\x80"},
                                         GbkPair{"middle_dot", "\u00B7", "\xA1\xA4"},
                                         GbkPair{"em_dash", "\u2014", "\xA1\xAA"},
                                         GbkPair{"horizontal_bar", "\u2015", "\xA8\x44"},
                                         GbkPair{"e_acute", "é", "\xA8\xA6"}, GbkPair{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Direction { ToGbk, ToUtf8 };

struct GbkRefusal {
    const char* name;
    Direction direction;
    std::string input;
    const char* message;
};

class GbkRefusals : public testing::TestWithParam<GbkRefusal> {};

TEST_P(GbkRefusals, NameWhereTheTextFails) {
    const GbkRefusal& row = GetParam();
    // Both converters return std::string, so one expression serves either direction inside the
    // macro.
    EXPECT_THROW_MSG(row.direction == Direction::ToGbk ? utf8ToGbk(row.input) : gbkToUtf8(row.input), row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Gbk, GbkRefusals,
    testing::Values(
        GbkRefusal{"outside_gbk", Direction::ToGbk, "题目😀", "'😀' cannot be written in GBK at byte 7"},
        GbkRefusal{"katakana_middle_dot_is_no_middle_dot", Direction::ToGbk, "a\u30FB",
                   "'\u30FB' cannot be written in GBK at byte 2"},
        GbkRefusal{"no_look_alike_for_a_macron", Direction::ToGbk, "\u0100",
                   "'\u0100' cannot be written in GBK at byte 1"},
        GbkRefusal{"private_use", Direction::ToGbk, "a\uE000", "'\uE000' cannot be written in GBK at byte 2"},
        GbkRefusal{"private_use_of_0xFF", Direction::ToGbk, "\uF8F5", "'\uF8F5' cannot be written in GBK at byte 1"},
        GbkRefusal{"broken_utf8", Direction::ToGbk, "ab\xE9x", "Text is not valid UTF-8 at byte 3"},
        GbkRefusal{"utf8_cut_short", Direction::ToGbk, "ab\xE9", "Text is not valid UTF-8 at byte 3"},
        GbkRefusal{"overlong_utf8", Direction::ToGbk, "ab\xC0\x80", "Text is not valid UTF-8 at byte 3"},
        GbkRefusal{"surrogate_in_utf8", Direction::ToGbk, "ab\xED\xA0\x80", "Text is not valid UTF-8 at byte 3"},
        GbkRefusal{"beyond_u10ffff", Direction::ToGbk, "ab\xF4\x90\x80\x80", "Text is not valid UTF-8 at byte 3"},
        GbkRefusal{"lone_0xFF", Direction::ToUtf8, "a\xFF", "Text is not valid GBK at byte 2"},
        GbkRefusal{"lead_byte_at_the_end", Direction::ToUtf8, "a\x81", "Text is not valid GBK at byte 2"},
        GbkRefusal{"lead_byte_before_ascii", Direction::ToUtf8, "a\x81 b", "Text is not valid GBK at byte 2"},
        GbkRefusal{"user_defined_area_AAA1", Direction::ToUtf8, "a\xAA\xA1", "Text is not valid GBK at byte 2"},
        GbkRefusal{"user_defined_area_F8A1", Direction::ToUtf8, "\xF8\xA1", "Text is not valid GBK at byte 1"},
        GbkRefusal{"user_defined_area_A140", Direction::ToUtf8, "\xA1\x40", "Text is not valid GBK at byte 1"},
        GbkRefusal{"private_use_pair_A6D9", Direction::ToUtf8, "\xB5\xDA\xA6\xD9", "Text is not valid GBK at byte 3"},
        GbkRefusal{"private_use_pair_FE51", Direction::ToUtf8, "\xFE\x51", "Text is not valid GBK at byte 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What is only shown goes on past what it cannot read, one byte at a time, alike on every system.
TEST(Gbk, ShownAndEscapedTextMarkEachByteOutsideTheSharedTable) {
    const std::string stored = "\xB5\xDA\xAA\xA1x\xFF\x80";
    // Each byte of the unreadable pair AA A1 gets its own mark, and reading resumes at x. 0x80
    // reads as the euro in both.
    EXPECT_EQ(gbkToUtf8Shown(stored), "第\uFFFD\uFFFDx\uFFFD€");
    EXPECT_EQ(gbkToUtf8Lenient(stored), "第\\xAA\\xA1x\\xFF€");
}

// With no key to XOR, seed 00 and pair 41 give 0x41.
TEST(UncrypKey, AnEmptyKeyLeavesThePairsUnmixed) { EXPECT_EQ(UncrypKey("0041", ""), "A"); }

TEST(ScrambleText, RefusesNulBytes) { EXPECT_THROW(scrambleText(std::string("a\0b", 3), 7), Error); }

// The one-pass decoding of whole pairs must give what the two shifts and the key give step by step, for every
// length and every kind of byte, the messages of broken fields included.
TEST(MdtoTm, AgreesWithTheStepsOnAnyBytes) {
    // A fixed seed makes any failing round reproducible from the round number printed.
    std::mt19937 random(5);
    // Bytes that read as digits after the shifts, and some that do not.
    const std::string digits = mdtoeditstr("0123456789ABCDEFabcdef", static_cast<std::uint8_t>(256 - 107));
    const std::string bytes = digits + "\x01Zz\xff";
    // An Error becomes its message, so broken fields are compared by their text as well as valid
    // ones by their result.
    auto outcome = [](auto decode) {
        try {
            return decode();
        } catch (const Error& e) {
            return std::string("error: ") + e.what();
        }
    };
    for (int round = 0; round < 20000; ++round) {
        std::string stored(random() % 12, '\0');
        // Fields are 0 to 11 bytes long. Odd rounds draw only digit bytes, so most of them decode;
        // even rounds mix in bytes that break the parse.
        for (char& c : stored) c = bytes[random() % (round % 2 ? digits.size() : bytes.size())];
        const std::string steps = outcome(
            [&] { return stored.empty() ? "" : UncrypKey(mdtoeditstr(mdtoeditstr(stored, 51), 56), kScrambleKey); });
        ASSERT_EQ(outcome([&] { return mdtoTm(stored); }), steps) << "round " << round;
    }
}

}  // namespace
}  // namespace zuvo
