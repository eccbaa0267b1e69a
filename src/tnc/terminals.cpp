// The TNC terminal and the port-2 terminal.
#include "tnc/terminals.h"

#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/timing.h"
#include "platform/keys.h"
#include "tnc/ports.h"
#include "tnc/tncinit.h"

namespace zova::tnc {

namespace {

// A screen of text that scrolls: characters are written at the cursor, line feeds and
// carriage returns move it, the screen scrolls up when the last usable row is passed.
class TextScreen {
 public:
  // Both row limits are inclusive, and the colours also apply to rows rewritten by scrolling.
  TextScreen(Station& st, int firstRow, int lastRow, int fg, int bg)
      : st_(st), first_(firstRow), last_(lastRow), fg_(fg), bg_(bg), row_(firstRow) {}
  void Put(char ch) {
    if (ch == '\r') {
      col_ = 1;
      NewLine();
      return;
    }
    if (ch == '\n') return;  // the carriage return has moved on already
    if (ch == keys::kBksp) {
      if (col_ > 1) --col_;
      PrintAt(st_, row_, col_, " ", fg_, bg_);
      return;
    }
    // The wrap waits for the next character: after the 80th, col_ is 81, and a carriage return
    // arriving then moves down one row instead of two.
    if (col_ > 80) {
      col_ = 1;
      NewLine();
    }
    PrintAt(st_, row_, col_++, std::string(1, ch), fg_, bg_);
  }
  // The mark is drawn without moving col_, so the next character put there replaces it.
  void Cursor() {
    if (col_ <= 80) PrintAt(st_, row_, col_, "\x16", fg_, bg_);
  }
  void Home() { row_ = first_, col_ = 1; }

 private:
  void NewLine() {
    if (row_ < last_) {
      ++row_;
      return;
    }
    auto& scr = st_.scr();
    // Going from the top down, each row is read before it is overwritten. row_ stays on the last
    // row, which is then blanked for the new text.
    for (int r = first_; r < last_; ++r) PrintAt(st_, r, 1, scr.TextRow(r + 1), fg_, bg_);
    PrintAt(st_, last_, 1, std::string(80, ' '), fg_, bg_);
  }

  Station& st_;
  int first_, last_, fg_, bg_;
  int row_, col_ = 1;
};

bool ColourScreen(const Station& st) { return st.core.Display == "VGA" || st.core.Display == "EGA"; }

}  // namespace

// Keys go straight to the port and are not drawn; what the operator sees of them is the TNC's
// echo, which FlowOn turns on for the two known banners. ESC or 120 idle seconds ends the session
// through TncCleanUp, while Alt-X leaves without it.
void TermTnc(Station& st, const std::string& kind, const std::string& banner) {
  st.tbl.InProc = "TNCcomms";
  int n = st.core.tncCom;
  bool gps = kind == "G";
  if (n && st.cfg.tncPortOn) {
    auto& port = st.plat.com(n);
    // For the GPS only bit 0 is dropped; otherwise both low bits are set. The GPS case sets both
    // again on leaving, so the line returns to the TNC.
    port.SetModemControl(gps ? (port.ModemControl() & 0xFE) : (port.ModemControl() | 3));
  }
  if (basic::Left(banner, 8) == "*** CONN") {
    if (!st.cfg.beepsOff)
      for (int i = 0; i < 3; ++i)
        for (double f : {200.0, 700.0, 1500.0}) st.plat.speaker().Sound(f, 3);
    FlowOn(st, banner);
  } else if (basic::Left(banner, 8) == "Entering") {
    FlowOn(st, banner);
  }
  Delay(st, 0.01);
  std::string incoming = n ? st.plat.com(n).Read(st.plat.ComWaiting(n)) : "";
  int fg = 15, bg = ColourScreen(st) ? 1 : 0;
  int rows = st.core.ScrRows;
  // The text starts at row 3 and stops above the bottom row, so FlowOn's banner and its notice are
  // not scrolled away.
  TextScreen term(st, 3, rows - 1, fg, bg);
  double idleLimit = 120;  // seconds without a key before the session ends by itself
  double lastKeyAt = st.Timer();
  bool typed = false, altX = false;
  for (;;) {
    if (n) {
      int waiting = st.plat.ComWaiting(n);
      if (waiting > 0) incoming += st.plat.com(n).Read(waiting);
    }
    for (char ch : incoming) {
      // The TNC echoes a typed character with a "\" in some modes; it is not shown.
      if (ch == '\\' && typed) continue;
      typed = false;
      term.Put(ch);
    }
    incoming.clear();
    std::string key = st.plat.InKey();
    if (!key.empty()) {
      lastKeyAt = st.Timer();
      if (key == std::string(1, keys::kEsc)) break;
      if (key.size() == 2 && key[0] == 0 && static_cast<unsigned char>(key[1]) == 45) {
        altX = true;
        break;
      }
      if (key.size() == 1) {
        if (n) st.plat.com(n).Write(key);
        typed = true;
        if (key[0] != keys::kBksp) term.Cursor();
      }
      // A key skips the wait below, so fast typing goes out without a 0.2 s gap per character
      // while the port is still read in between.
      continue;
    }
    double idle = st.Timer() - lastKeyAt;
    // The timer restarts at midnight: a last key at 86390 and a time of 20 give -86370, corrected
    // to 30 seconds.
    if (idle < 0) idle += 86400;
    if (idle > idleLimit) break;
    st.plat.Wait(0.2);
  }
  if (!altX) TncCleanUp(st);
  st.scr().Cls();
  st.tbl.InProc.clear();
  if (n && gps) st.plat.com(n).SetModemControl(st.plat.com(n).ModemControl() | 3);
}

// Unlike TermTnc, this shows the typed text itself, on the bottom row, with the device's answers
// above it. With no open port the screen still works but nothing is sent.
void TermPort2(Station& st) {
  auto& cfg = st.cfg;
  int rows = st.core.ScrRows;
  if (!(cfg.gpsPort2 || cfg.wxStation || cfg.dfUnit)) {
    ClearRow(st, rows);
    PrintAt(st, rows, 1, "COMM port not activated for that device...");
    return;
  }
  int n = st.core.port2Com;
  st.scr().Cls();
  PrintAt(st, rows, 41, "[ ***  Hit ESC to return to ZOVA *** ]");
  TextScreen term(st, 1, rows - 2, 15, 0);
  std::string input;
  bool newLine = true;
  for (;;) {
    if (n) {
      int waiting = st.plat.ComWaiting(n);
      if (waiting > 0)
        for (char ch : st.plat.com(n).Read(waiting)) term.Put(ch);
    }
    std::string key = st.plat.InKey();
    if (key.empty()) {
      st.plat.Wait(0.2);
      continue;
    }
    if (key == std::string(1, keys::kEsc)) break;
    if (key.size() != 1) continue;
    // The sent line stays visible until the first key of the next one. Only 40 columns are
    // cleared, which keeps the ESC hint from column 41 on.
    if (newLine) {
      PrintAt(st, rows, 1, std::string(40, ' '));
      input.clear();
      newLine = false;
    }
    if (n) st.plat.com(n).Write(key);
    if (key[0] == keys::kEnter) {
      if (n) st.plat.com(n).Write("\n");
      newLine = true;
      continue;
    }
    input += key;
    PrintAt(st, rows, 1, basic::Right(input, 40));
  }
  st.scr().Cls();
  PrintAt(st, rows, 1, "Enter next ZOVA command...");
}

}  // namespace zova::tnc
