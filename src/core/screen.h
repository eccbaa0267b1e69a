// Text on the screen the way the station writes it: text at a row and column, the prompt
// line, one-key menus, line input with editing, the status message box and the beep.
#pragma once
#include <string>
#include <string_view>

namespace zova {

struct Station;

// Prints text at (row, col) in the given colours on the active page.
void PrintAt(Station& st, int row, int col, std::string_view text, int fg = 15, int bg = 0);
// Blanks a whole text row.
void ClearRow(Station& st, int row);
// A line under text row (1-based) from pixel column x1 to x2, on the row's own last pixel
// line, so that printing the row below does not wipe it out.
void LineUnder(Station& st, int row, int colour, int x1 = 0, int x2 = 639);
// The row menus and prompts use: the bottom row.
int PromptRow(const Station& st);
// Shows a menu prompt on the menu line as " " + prompt + " ? _" and returns the next key,
// upper-cased (Enter and Escape come back as they are).
std::string Menu(Station& st, std::string_view prompt);
// Waits (sleeping) for one key and returns it.
std::string WaitKey(Station& st);
// Prints the prompt at (row, col) and reads a line: printable characters are taken,
// Backspace edits, Enter ends, Escape gives an empty reply (which keeps the current value).
// At most maxLen characters are taken.
std::string LineInput(Station& st, int row, int col, std::string_view prompt, size_t maxLen = 100);
// The same on the prompt line.
std::string Prompt(Station& st, std::string_view prompt, size_t maxLen = 100);
// The beep: 800 Hz and 400 Hz for 3 ticks each, unless sound is switched off.
void Beep(Station& st);
// A 20-character status message at row 1, column 60 with a coloured line under it.
void StatusBox(Station& st, std::string_view text, int colour);

// Every menu entry whose part of the station is not built yet ends here: the prompt row says
// " That command is not available yet."
void NotAvailable(Station& st);

}  // namespace zova
