// Screen text, prompts and menus.
#include "core/screen.h"

#include "core/basic.h"
#include "core/station.h"
#include "platform/keys.h"

namespace zova {

// Text output and keyboard input for the station's pages, drawn through the canvas and platform
// that Station holds. Menu and Prompt share the bottom row: each writes there, blocks in WaitKey
// until keys arrive, and blanks the row before returning. Nothing else in the station runs from
// here during that wait.
void PrintAt(Station& st, int row, int col, std::string_view text, int fg, int bg) {
  st.scr().Print(row, col, text, fg, bg);
}

void ClearRow(Station& st, int row) { st.scr().Print(row, 1, std::string(80, ' '), 15, 0); }

void LineUnder(Station& st, int row, int colour, int x1, int x2) {
  // Pixel lines count from 0, so with 14-pixel cells row 1 gives y = 13; the clamp keeps a row
  // past the bottom on the screen.
  int y = row * st.scr().CellHeight() - 1;
  if (y >= st.scr().Height()) y = st.scr().Height() - 1;
  st.scr().Line(x1, y, x2, y, colour);
}

int PromptRow(const Station& st) { return st.core.ScrRows; }

std::string WaitKey(Station& st) {
  for (;;) {
    std::string k = st.plat.InKey();
    if (!k.empty()) return k;
    st.plat.Wait(0.5);
  }
}

std::string Menu(Station& st, std::string_view prompt) {
  int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, " " + std::string(prompt) + " ? _", 14, 0);
  std::string k = WaitKey(st);
  ClearRow(st, row);
  // Extended keys are two characters, NUL and a scan code; upper-casing could turn the scan code
  // into another key's.
  if (k.size() == 1) return basic::UCase(k);
  return k;
}

std::string LineInput(Station& st, int row, int col, std::string_view prompt, size_t maxLen) {
  std::string p(prompt);
  std::string reply;
  int width = 80 - col + 1;
  auto show = [&] {
    std::string line = p + reply + "_ ";
    // Keep the end of a long reply in view.
    if (static_cast<int>(line.size()) > width) line = line.substr(line.size() - width);
    // The padding wipes what a longer line left behind, as after Backspace.
    std::string pad = line + std::string(std::max(0, width - static_cast<int>(line.size())), ' ');
    PrintAt(st, row, col, pad, 15, 0);
  };
  show();
  for (;;) {
    std::string k = WaitKey(st);
    if (k.size() != 1) continue;  // extended keys have no meaning in a reply
    char c = k[0];
    if (c == keys::kEnter) break;
    if (c == keys::kEsc) {
      reply.clear();
      break;
    }
    if (c == keys::kBksp) {
      // The cast lets characters above 127 through where char is signed and they would compare as
      // negative.
      if (!reply.empty()) reply.pop_back();
    } else if (static_cast<unsigned char>(c) >= 32 && c != 127 && reply.size() < maxLen) {
      reply += c;
    }
    show();
  }
  // Leave the answer on the screen without the input cursor.
  std::string done = p + reply;
  if (static_cast<int>(done.size()) > width) done = done.substr(done.size() - width);
  PrintAt(st, row, col, done + std::string(std::max(0, width - static_cast<int>(done.size())), ' '));
  return reply;
}

std::string Prompt(Station& st, std::string_view prompt, size_t maxLen) {
  int row = PromptRow(st);
  // An empty result means either Escape or Enter on an empty line; the caller can't tell which.
  std::string r = LineInput(st, row, 1, prompt, maxLen);
  ClearRow(st, row);
  return r;
}

void Beep(Station& st) {
  if (st.cfg.beepsOff) return;
  st.plat.speaker().Sound(800, 3);
  st.plat.speaker().Sound(400, 3);
}

void StatusBox(Station& st, std::string_view text, int colour) {
  std::string t(text.substr(0, std::min<size_t>(20, text.size())));
  t.resize(20, ' ');
  PrintAt(st, 1, 60, t, 15, 0);
  int y = st.scr().CellHeight();  // just under row 1
  st.scr().Line(404, y, 639, y, colour);
}

void NotAvailable(Station& st) {
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, " That command is not available yet.");
}

}  // namespace zova
