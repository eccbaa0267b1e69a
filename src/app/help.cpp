// The help pages. The first lists the command keys: short texts stand in three columns of
// groups; the function and cursor keys, whose texts are long, take the lower part of the
// page. The second explains the alternate, control and less used keys and the menus.
#include "app/help.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "symbols/menus.h"

namespace zova::app {

namespace {

// Prints two full-screen pages of key help and runs the key loop that moves between them. Both
// pages clear the screen and then place their texts at fixed rows and columns, with groups going
// through PrintBlock, so the layout is kept by hand: a longer group or text runs into its
// neighbour. Both are filled down to row 25. The two page methods overwrite the station's Page, so
// HelpPage saves it before printing and puts it back at the end.
constexpr int kHeadColour = 14;
constexpr int kTextColour = 15;
constexpr int kNoteColour = 11;

// Holds views only, not text. The array behind lines lives no longer than the Block built in the
// call, so a Block must not be stored for later.
struct Block {
  int row, col;
  std::string_view heading;
  std::initializer_list<std::string_view> lines;
};

// The heading takes b.row and the lines follow without a gap, so a block of n lines fills n + 1
// rows. Nothing is clipped or wrapped here.
void PrintBlock(Station& st, const Block& b) {
  PrintAt(st, b.row, b.col, b.heading, kHeadColour, 0);
  int r = b.row + 1;
  for (std::string_view line : b.lines) PrintAt(st, r++, b.col, line, kTextColour, 0);
}

}  // namespace

void ShowHelpPage(Station& st) {
  st.pages.Page = Page::Help;
  st.scr().Cls();
  PrintAt(st, 1, 2, std::string("ZOVA ") + kVersion + "   HELP:  COMMAND KEYS", kNoteColour, 0);

  // Seven lines under a heading at row 2 fill rows 3 to 9, and the next groups start at row 10, so
  // this band has no free row. The text for A follows DxMode as it stands when the page is
  // printed.
  PrintBlock(st, {2, 2, "DISPLAY SCREENS:",
                  {st.mode.DxMode ? "A - ALL DX spots" : "A - ALL BCNS", "B - BULLETINS",
                   "D - Digi's used", "H - HEARD log", "L - LATEST Bcns", "P - POSITIONS",
                   "V - VIEW Packets"}});
  PrintBlock(st, {2, 27, "OTHER COMMANDS:",
                  {"G - Goto TRACK", "J - Just one symbol", "N - Next WX stn", "Q - Quit",
                   "U - Unproto via digi", "Y - Yaxis to 3D", "Z - cycle objects"}});
  PrintBlock(st, {2, 55, "MAJOR MENUS:",
                  {"C - CONTROLS", "F - FILES", "I - INPUT POS/DF", "M - MAP FUNCTIONS",
                   "O - OPERATIONS", "W - WEATHER CMDS", "X - XMT packets"}});
  PrintBlock(st, {10, 2, "MSG TRAFFIC CMDS:",
                  {"E - Erase TO", "K - Kill FROM", "R - READ Messages", "S - Send",
                   "T - Traffic"}});
  // The widest line here, the alt-S one, has 27 characters and covers columns 27 to 53, just short
  // of the next group at column 55.
  PrintBlock(st, {10, 27, "ALTERNATE KEYS:",
                  {"alt-A ALL DX call areas", "alt-B Alter BEACON text", "alt-F Filter DX spots",
                   "alt-S SETUP and CONFIG save", "alt-T TELEMETRY PAGE"}});
  // These keys are answered by the loop in HelpPage, not by the command table, so S and K mean
  // something else here than in the groups above. A key added to that loop needs a line here.
  PrintAt(st, 10, 55, "ON THIS PAGE:", kNoteColour, 0);
  PrintAt(st, 11, 55, "S - SYMBOL chart", kNoteColour, 0);
  PrintAt(st, 12, 55, "K - more KEYS, menus", kNoteColour, 0);
  PrintAt(st, 13, 55, "any other key - back", kNoteColour, 0);

  PrintAt(st, 16, 2, "SPECIAL FUNCTIONS:", kHeadColour, 0);
  const std::string_view pairs[][2] = {
      {"F1  - HELP menu (or ?)", "F6  - Speed=0 for mobile"},
      {"F7  - Toggle VGA/EGA mode", "F8  - Force instant HSP/GPS fix"},
      {"F9  - Center map on all stations", "ESC - Escape cursor to center"},
      {"Home            - Home screen to cursor.", "TAB - Shows CONTROLS and SETUP"},
  };
  // The counter runs on through both loops: four pairs take rows 17 to 20 and the five long lines
  // take 21 to 25. One more entry in either list would go past row 25.
  int row = 17;
  for (const auto& p : pairs) {
    PrintAt(st, row, 2, p[0], kTextColour, 0);
    PrintAt(st, row, 44, p[1], kTextColour, 0);
    ++row;
  }
  // These texts need the full width. The ENTER line has 79 characters from column 2, so it ends in
  // column 80.
  for (std::string_view line :
       {"PgDn/Up  (ctrl) - ZOOM in/out (ctrl zooms by factor of 8)",
        "White Arrows    - Move cursor (shift moves 5 times faster)",
        "End (or 1,3...9)- Draw Map in Ur configFile or saved in keys 1,3,5,7 and 9",
        "ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)",
        "SpaceBar # or * - Display MAP (#/* will display only OBJ's marked on P-List)"}) {
    PrintAt(st, row++, 2, line, kTextColour, 0);
  }
}

void ShowKeysPage(Station& st) {
  st.pages.Page = Page::Help;
  st.scr().Cls();
  PrintAt(st, 1, 2, std::string("ZOVA ") + kVersion + "   HELP:  MORE KEYS AND THE MENUS", kNoteColour, 0);
  PrintBlock(st, {2, 2, "ALTERNATE KEYS:",
                  {"alt-A  ALL DX call areas (DX mode)",
                   "alt-B  Alter BEACON text",
                   "alt-E  Erase ALL bulletins (on the BULLETINS page)",
                   "alt-F  Filter DX spots: HF, VHF or ALL freqs",
                   "alt-S  SETUP menus and CONFIG save",
                   "alt-T  TELEMETRY page",
                   "ctrl-N NETCON on/off: YOU control ALL posits! Use with care."}});
  PrintBlock(st, {10, 2, "LESS USED KEYS:",
                  {">      LATEST page with full-length lines",
                   "#      MAP of only the stations #Marked on the P-List",
                   "*      MAP of all, but calls only on the #Marked ones",
                   "Z      cycle objects: send one own object at a time, on a period",
                   "INS    move the hooked station or object to the cursor",
                   "F3/F4  fewer/more map borders (after MAP FUNCTIONS Brdrs)  F5 DF fade point",
                   "F7     25 or 43 line screen    2,4,6,8  move cursor as the arrows"}});
  // Five lines from row 19 end at row 23, which leaves rows 24 and 25 for the mouse texts.
  PrintBlock(st, {18, 2, "MAJOR MENUS (one key answers, ENTER or ESC leaves):",
                  {"C  CONTROLS: Bands> DR Filters> K/m Log Xmt Uplnks cW",
                   "   Filters>: Direct Fade-to-gray GdSq HFgate Junk PosFltr Other/BCNS",
                   "J  SHOW JUST: Latest Mobiles WX or Symbol     (SpaceBar: all again)",
                   "W  WX cmds: Alarms EnterWX GetNWSsites LoadWXfile Query ShowNWSsites",
                   "The STATUS LINES show every switch: CAPITALS when on, small when off."}});
  // The window's own pointer and keys.
  PrintAt(st, 24, 2, "MOUSE", kHeadColour, 0);
  PrintAt(st, 24, 9, "left: hook, or select a row (again: its CMDS)  drag: cursor  wheel: zoom", kTextColour, 0);
  PrintAt(st, 25, 9, "right: the ZOOM bar (left on a factor zooms)  F11 full screen  F12 sharp", kTextColour, 0);
}

void HelpPage(Station& st) {
  // Must be read before ShowHelpPage, which sets Page to Help; the caller uses the restored value
  // to redraw the right page.
  const Page page = st.pages.Page;
  ShowHelpPage(st);
  // S shows the symbol chart and K the second page, from either page; any other key ends.
  for (;;) {
    // The whole string is compared, so a two-character extended key such as NUL plus 'K' (left
    // arrow) does not count as K and ends the help.
    const std::string k = basic::UCase(WaitKey(st));
    if (k == "S") symbols::SymChart(st);
    else if (k == "K") ShowKeysPage(st);
    else break;
  }
  st.pages.Page = page;
}

}  // namespace zova::app
