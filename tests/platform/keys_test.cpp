// Key codes: Alt scan codes, script key names and log names.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace zova::keys {
namespace {

// Both letter cases go in, and AltScan gives 0 for a character that is not a letter.
TEST(Keys, AltScanFollowsTheLetterRows) {
  struct Case {
    char letter;
    int scan;
  };
  // Codes run on along each keyboard row: Q to P is 16 to 25, A to L is 30 to 38, Z to M is 44 to
  // 50. So 't', fifth from Q, is 16 + 4 = 20.
  const Case cases[] = {{'Q', 16}, {'P', 25}, {'A', 30}, {'L', 38}, {'Z', 44}, {'M', 50},
                        {'s', 31}, {'t', 20}, {'b', 48}, {'n', 49}, {'1', 0},  {' ', 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(AltScan(c.letter), c.scan) << c.letter;
    if (c.scan) {
      // AltLetter gives capitals, so a lower-case case is raised before comparing.
      EXPECT_EQ(AltLetter(c.scan), std::toupper(c.letter)) << c.letter;
    }
  }
  // Every letter has a code and comes back from it.
  for (char l = 'A'; l <= 'Z'; ++l) EXPECT_EQ(AltLetter(AltScan(l)), l) << l;
  // These sit just outside the three rows, except 0 (no letter) and 72, the Up arrow's code.
  for (int scan : {15, 26, 29, 39, 43, 51, 0, 72}) EXPECT_EQ(AltLetter(scan), 0) << scan;
}

TEST(Keys, FromNameGivesTheProgramsCodes) {
  using std::string;
  struct Case {
    const char* name;
    string key;
  };
  // A single character stands for itself, case kept; longer names match in either case. F keys
  // count up from F1 at 59, so F9 is 67, and Ctrl letters from 1, so Ctrl-N is 14 (0x0e).
  const Case cases[] = {
      {"p", "p"},
      {"P", "P"},
      {"#", "#"},
      {"5", "5"},
      {" ", " "},
      {"SPACE", " "},
      {"ENTER", "\r"},
      {"enter", "\r"},
      {"ESC", "\x1b"},
      {"TAB", "\t"},
      {"BKSP", "\b"},
      {"UP", Ext(72)},
      {"DOWN", Ext(80)},
      {"LEFT", Ext(75)},
      {"Right", Ext(77)},
      {"SHIFT-UP", Ext(141)},
      {"SHIFT-DOWN", Ext(145)},
      {"SHIFT-LEFT", Ext(115)},
      {"shift-right", Ext(116)},
      {"PGUP", Ext(73)},
      {"PGDN", Ext(81)},
      {"CTRL-PGUP", Ext(132)},
      {"CTRL-PGDN", Ext(118)},
      {"HOME", Ext(71)},
      {"END", Ext(79)},
      {"INS", Ext(82)},
      {"DEL", Ext(83)},
      {"F1", Ext(59)},
      {"f9", Ext(67)},
      {"F10", Ext(68)},
      {"SHIFT-F3", Ext(86)},
      {"ALT-A", Ext(30)},
      {"alt-s", Ext(31)},
      {"ALT-Z", Ext(44)},
      {"CTRL-A", "\x01"},
      {"ctrl-n", "\x0e"},
      {"CTRL-Z", "\x1a"},
  };
  for (const auto& c : cases) {
    auto key = FromName(c.name);
    // Stops the test here, since an empty optional must not be dereferenced below.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
}

TEST(Keys, FromNameRejectsUnknownNames) {
  // F0 and F11 are just past the ends of F1 to F10, F1O ends in a letter, and a lone control
  // character is no name.
  for (const char* name : {"", "F0", "F11", "F1O", "ALT-1", "ALT-", "CTRL-PG", "CTRL-AB", "ENTERX",
                           "SHIFT-F11", "\t", "\x7f", "PAGEUP"})
    EXPECT_FALSE(FromName(name).has_value()) << Name(name);
}

TEST(Keys, NameIsReadableAndMatchesTheScriptNames) {
  // Names of the script's key list come back as they were given.
  for (const char* name : {"ENTER", "ESC", "TAB", "BKSP", "SPACE", "UP", "SHIFT-LEFT", "PGDN",
                           "CTRL-PGUP", "CTRL-PGDN", "HOME", "END", "INS", "DEL", "F1", "F10",
                           "SHIFT-F3", "ALT-Q", "ALT-M", "CTRL-A", "CTRL-Z", "x", "#"}) {
    auto key = FromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    // This holds only for the spelling Name itself picks: "enter" would come back as "ENTER".
    EXPECT_EQ(Name(*key), name);
  }
  struct Case {
    std::string key;
    const char* name;
  };
  // Keys without a name fall back to their number (0xf8 is 248), and a longer string is named
  // character by character. The NUL key needs the length constructor, as a "\0" literal would give
  // an empty string.
  const Case cases[] = {
      {Ext(200), "EXT-200"},
      {std::string(1, '\xf8'), "CHR-248"},
      {std::string(1, '\0'), "CHR-0"},
      {"ab", "a b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(c.key), c.name);
}

}  // namespace
}  // namespace zova::keys
