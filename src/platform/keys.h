// Key codes as the program reads them: one character, or two for an extended key (a NUL
// followed by the PC keyboard's scan code). The display backends and the script reader
// translate into these.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zova::keys {

inline std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Scan codes of the extended keys.
enum Scan : int {
  kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,  // 59..68
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPgDn = 81, kIns = 82, kDel = 83,
  kCtrlPgDn = 118, kCtrlPgUp = 132,
  // Shifted arrows, which the map cursor takes as five-fold steps.
  kShiftUp = 141, kShiftDown = 145, kShiftLeft = 115, kShiftRight = 116,
  // Not a key: the operator closed the window (no PC key has this code).
  kWindowClose = 240,
};

// Scan code of Alt + a letter (Alt-Q = 16 ... Alt-M = 50), 0 for a non-letter.
int AltScan(char letter);
// The letter of an Alt scan code, or 0.
char AltLetter(int scan);

constexpr char kEnter = '\r';
constexpr char kEsc = 27;
constexpr char kTab = 9;
constexpr char kBksp = 8;

// A key from its script name: a printable character as it stands, or ENTER ESC TAB BKSP
// SPACE UP DOWN LEFT RIGHT SHIFT-UP ... PGUP PGDN CTRL-PGUP CTRL-PGDN HOME END INS DEL
// F1..F10 ALT-A..ALT-Z CTRL-A..CTRL-Z (names without regard to case).
std::optional<std::string> FromName(std::string_view name);
// A readable name of a key (for logs and messages).
std::string Name(std::string_view key);

}  // namespace zova::keys
