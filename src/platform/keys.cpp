// Key codes: Alt-letter scan codes, script key names and readable names for logs.
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <string>

namespace zova::keys {
namespace {

// The letter keys in the order of their scan codes: the three letter rows of the PC
// keyboard start at scan codes 16, 30 and 44.
struct LetterRow {
  std::string_view letters;
  int firstScan;
};
constexpr std::array<LetterRow, 3> kLetterRows{{{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}}};

// Shifted function keys carry scan codes 84..93. Shift-F3 (86) is the key that zooms in by
// a factor of 8, so scripts can name these too.
constexpr int kShiftF1 = 84;

struct Named {
  std::string_view name;
  int scan;
};
constexpr std::array<Named, 16> kExtended{{
    {"UP", kUp},
    {"DOWN", kDown},
    {"LEFT", kLeft},
    {"RIGHT", kRight},
    {"SHIFT-UP", kShiftUp},
    {"SHIFT-DOWN", kShiftDown},
    {"SHIFT-LEFT", kShiftLeft},
    {"SHIFT-RIGHT", kShiftRight},
    {"PGUP", kPgUp},
    {"PGDN", kPgDn},
    {"CTRL-PGUP", kCtrlPgUp},
    {"CTRL-PGDN", kCtrlPgDn},
    {"HOME", kHome},
    {"END", kEnd},
    {"INS", kIns},
    {"DEL", kDel},
}};

struct NamedChar {
  std::string_view name;
  char ch;
};
constexpr std::array<NamedChar, 5> kChars{{
    {"ENTER", kEnter}, {"ESC", kEsc}, {"TAB", kTab}, {"BKSP", kBksp}, {"SPACE", ' '}}};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "F1".."F10" after the given prefix: the key number 1..10, or 0.
int FunctionNumber(std::string_view s) {
  if (s.size() < 2 || s[0] != 'F') return 0;
  std::string_view digits = s.substr(1);
  if (digits == "10") return 10;
  if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') return digits[0] - '0';
  return 0;
}

bool IsLetter(std::string_view s) { return s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z'; }

}  // namespace

int AltScan(char letter) {
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const auto& row : kLetterRows) {
    auto pos = row.letters.find(up);
    if (pos != std::string_view::npos) return row.firstScan + static_cast<int>(pos);
  }
  return 0;
}

char AltLetter(int scan) {
  for (const auto& row : kLetterRows) {
    int i = scan - row.firstScan;
    if (i >= 0 && i < static_cast<int>(row.letters.size())) return row.letters[i];
  }
  return 0;
}

std::optional<std::string> FromName(std::string_view name) {
  if (name.size() == 1 && name[0] >= 0x20 && name[0] < 0x7F) return std::string(name);
  std::string up = Upper(name);
  for (const auto& c : kChars)
    if (up == c.name) return std::string(1, c.ch);
  for (const auto& e : kExtended)
    if (up == e.name) return Ext(e.scan);
  std::string_view u = up;
  if (int f = FunctionNumber(u)) return Ext(kF1 + f - 1);
  if (u.starts_with("SHIFT-"))
    if (int f = FunctionNumber(u.substr(6))) return Ext(kShiftF1 + f - 1);
  if (u.starts_with("ALT-") && IsLetter(u.substr(4))) return Ext(AltScan(u[4]));
  if (u.starts_with("CTRL-") && IsLetter(u.substr(5))) return std::string(1, static_cast<char>(u[5] - 'A' + 1));
  return std::nullopt;
}

std::string Name(std::string_view key) {
  if (key.size() == 2 && key[0] == '\0') {
    int scan = static_cast<unsigned char>(key[1]);
    for (const auto& e : kExtended)
      if (e.scan == scan) return std::string(e.name);
    if (scan >= kF1 && scan <= kF10) return "F" + std::to_string(scan - kF1 + 1);
    if (scan >= kShiftF1 && scan < kShiftF1 + 10) return "SHIFT-F" + std::to_string(scan - kShiftF1 + 1);
    if (char letter = AltLetter(scan)) return std::string("ALT-") + letter;
    return "EXT-" + std::to_string(scan);
  }
  if (key.size() == 1) {
    char c = key[0];
    for (const auto& n : kChars)
      if (n.ch == c) return std::string(n.name);
    if (c >= 1 && c <= 26) return std::string("CTRL-") + static_cast<char>('A' + c - 1);
    if (c > 0x20 && c < 0x7F) return std::string(1, c);
    return "CHR-" + std::to_string(static_cast<unsigned char>(c));
  }
  // Anything else (empty, or several keys at once): the names of its characters.
  std::string out;
  for (char c : key) {
    if (!out.empty()) out += ' ';
    out += Name(std::string_view(&c, 1));
  }
  return out;
}

}  // namespace zova::keys
