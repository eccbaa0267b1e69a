// Configuration file and first set-up.
#include "files/config.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/tables.h"
#include "core/timing.h"

namespace zova::files {

using basic::NumText;

namespace {

// Items of a quoted-list line: texts in double quotes, numbers without a leading blank.
class ListLine {
 public:
  ListLine& text(const std::string& s) { add("\"" + s + "\""); return *this; }
  // The value is narrowed to a single first, so about seven significant digits survive a save and
  // reload.
  ListLine& num(double v) { add(NumText(static_cast<float>(v))); return *this; }
  // True is written as -1, the BASIC convention, but Reader::flag takes any non-zero number as
  // true.
  ListLine& flag(bool on) { add(on ? "-1" : "0"); return *this; }
  std::string str() const { return out_; }

 private:
  void add(const std::string& item) {
    // The comma goes in front of each item but the first, because Items would read a trailing
    // comma as one more, empty item.
    if (!first_) out_ += ",";
    out_ += item;
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
};

// The items of a line as INPUT # reads them.
std::vector<std::string> Items(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  // The test is <= so that an empty line, or one ending in a comma, still yields a last empty
  // item: "5," gives "5" and "". Each branch leaves i at n + 1 once the last item has been taken,
  // which ends the loop.
  while (i <= n) {
    while (i < n && line[i] == ' ') ++i;
    std::string item;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // A quote that is never closed takes the rest of the line as its item, commas included.
      if (close == std::string::npos) close = n;
      item = line.substr(i + 1, close - i - 1);
      i = close + 1;
      // Whatever stands between the closing quote and the next comma is dropped. In "COM1:","TNC"
      // the first item closes at index 6, the comma is at 7 and reading goes on at 8.
      size_t comma = line.find(',', i);
      i = comma == std::string::npos ? n + 1 : comma + 1;
    } else {
      size_t comma = line.find(',', i);
      size_t end = comma == std::string::npos ? n : comma;
      item = basic::RTrim(line.substr(i, end - i));
      i = end + 1;
    }
    out.push_back(item);
    if (i > n) break;
  }
  return out;
}

// Typed access to the file by line and item. The getters leave the variable alone when the item is
// absent, so a short file keeps the values already in force. An empty item is likewise ignored by
// num and flag, but text stores it, since an empty text is a valid setting.
struct Reader {
  std::vector<std::string> lines;
  const std::string& line(size_t k) const {  // 1-based; missing lines read as empty
    static const std::string empty;
    return k >= 1 && k <= lines.size() ? lines[k - 1] : empty;
  }
  // Item j (0-based) of line k, when present.
  bool item(size_t k, size_t j, std::string& out) const {
    auto it = Items(line(k));
    // Items returns one empty item even for an empty line, so the line count is checked as well.
    // Without that, text() would blank the first setting of every line the file lacks.
    if (k > lines.size() || j >= it.size()) return false;
    out = it[j];
    return true;
  }
  void num(size_t k, size_t j, double& v) const {
    std::string s;
    if (!item(k, j, s) || s.empty()) return;
    // A hand-edited number too large for a single keeps the value in force.
    double d = basic::Val(s);
    // The bound is about the largest value a single can hold, so the float overload can narrow the
    // result without overflow.
    if (std::isfinite(d) && std::fabs(d) < 3.4e38) v = d;
  }
  void num(size_t k, size_t j, float& v) const {
    double d = v;
    num(k, j, d);
    v = static_cast<float>(d);
  }
  void num(size_t k, size_t j, int& v) const {
    double d = v;
    num(k, j, d);
    // The bound keeps the cast inside the range of int; a fraction is cut toward zero. An entry of
    // 3000000000 leaves v as it was.
    if (std::isfinite(d) && std::fabs(d) < 1e9) v = static_cast<int>(d);
  }
  void flag(size_t k, size_t j, bool& v) const {
    std::string s;
    if (item(k, j, s) && !s.empty()) v = basic::Val(s) != 0;
  }
  void text(size_t k, size_t j, std::string& v, size_t maxLen = 80) const {
    std::string s;
    if (!item(k, j, s)) return;
    // A quote cannot stand inside a quoted item, nor a control character in a setting.
    std::erase_if(s, [](char ch) { return ch == '"' || static_cast<unsigned char>(ch) < 0x20; });
    // The cut comes after the stripping, so maxLen counts only characters that are kept.
    v = s.substr(0, maxLen);
  }
};

// "1" becomes "COM1:", five characters, which is the length LoadConfig allows for a port name.
std::string PortName(const std::string& reply) { return "COM" + reply + ":"; }

}  // namespace

// The extension may be padded with blanks to three characters, and they stay in this name: "HF"
// gives "\CFIG71.HF ". Use FileOf when opening the file.
std::string ConfigName(const Station& st) { return "\\CFIG71." + st.cfg.cfgExt; }

// Files are opened under the name with its padding blanks dropped, as DOS did.
static std::string FileOf(const Station& st) { return basic::RTrim(ConfigName(st)); }

// Settings are found purely by line and item position, so this must be kept in step with
// ConfigText, which writes 44 lines. On a read error it returns the code before any setting is
// touched. Otherwise the values go straight into the station, and the checks at the end bring the
// ones that could do harm back into range.
int LoadConfig(Station& st) {
  Reader r;
  // A line ends at CR LF, or at a CR or LF alone, as the line reader of DOS took them. The
  // first 60 lines count, and the first 400 characters of each.
  int e = NoteFile(st, FileOf(st), st.plat.dir().ReadLines(FileOf(st), r.lines, platform::LineEnds::Any));
  if (e) return e;
  if (r.lines.size() > 60) r.lines.resize(60);
  for (auto& l : r.lines)
    if (l.size() > 400) l.resize(400);
  auto& c = st.cfg;
  auto& t = st.tbl;
  if (!r.line(1).empty()) {
    t.PList[0] = r.line(1);
    // The stamp inside the saved record dates from the time of the save, so the one now in the
    // tables is written over it.
    t.PList[0].put(11, t.Stamp);
  }
  if (!r.line(2).empty()) t.LList[0] = r.line(2);
  if (r.lines.size() >= 3) {
    // A DOS file name: it ends at the first blank (whatever an editor left after it).
    std::string name = basic::LTrim(r.line(3));
    // Twelve characters is the longest DOS name: eight, a dot and three. When there is no blank,
    // find_first_of gives npos and the minimum falls back to 12. A name that does not start with
    // MAPLIST in capitals, an empty one included, becomes MAPLIST.USA.
    c.mapList = name.substr(0, std::min(name.find_first_of(" \t"), size_t{12}));
    if (basic::Left(c.mapList, 7) != "MAPLIST") c.mapList = "MAPLIST.USA";
  }
  r.text(4, 0, c.tncPort, 5);
  r.text(4, 1, c.tncKind, 8);
  r.flag(5, 0, c.aeaTnc);
  r.flag(5, 1, c.kamTnc);
  r.flag(6, 0, c.tncPortOn);
  r.text(6, 1, c.tncBaud, 6);
  r.flag(6, 2, c.posDevice);
  r.num(7, 0, st.view.CenLat);
  r.num(7, 1, st.view.CenLon);
  r.num(7, 2, st.view.Range);
  r.num(8, 0, st.tx.MaxPer);
  // Taken whole, not through Items, which would drop the leading blank of a path such as " VIA
  // RELAY" and cut it at a comma. The test is on the line count because an empty path is valid;
  // the HF set-up uses one.
  if (r.lines.size() >= 9) st.tx.UnPath = r.line(9).substr(0, 64);
  // Item 0 of this line is a placeholder that ConfigText writes as an empty text, so the band flag
  // is item 1.
  r.flag(10, 1, st.mode.HfBand);
  r.flag(11, 0, c.gpsPort2);
  r.text(11, 1, c.port2, 5);
  r.flag(12, 0, c.gpsOnTnc);
  r.flag(12, 1, c.hsp);
  r.text(12, 2, c.port2Baud, 6);
  r.flag(13, 0, c.wxStation);
  r.num(13, 1, c.rainRes);
  r.num(14, 0, c.dfUnit);
  r.flag(14, 1, c.dfsp);
  r.flag(15, 0, c.klynas);
  r.flag(15, 1, c.otherDevice);
  r.flag(16, 0, st.mode.GridMode);
  r.flag(16, 1, st.mode.SpaceMode);
  r.num(17, 0, c.devPeriod);
  r.num(17, 1, st.tx.MovePer);
  r.flag(18, 0, c.dgps);
  r.flag(18, 1, c.arnav);
  r.num(19, 0, c.dfRate);
  r.num(20, 0, c.timeZone);
  r.flag(20, 1, c.zuluClock);
  r.flag(20, 2, c.otherBcns);
  r.flag(21, 0, c.beepsOff);
  r.flag(21, 1, c.screenSaver);
  r.flag(22, 0, st.mode.DxMode);
  r.num(22, 1, c.morseWpm);
  r.flag(23, 0, c.morseFreq);
  r.num(23, 1, c.dxBand);
  r.flag(24, 0, st.mode.AmtorMode);
  r.num(24, 1, c.magVar);
  r.num(24, 2, c.groundLevel);
  for (size_t j = 0; j < 6; ++j) r.num(25, j, c.wxLimits[j]);
  r.text(26, 0, c.DigiAlias, 12);
  r.num(26, 1, st.core.Rows43Ok);
  if (st.core.Rows43Ok != 43) st.core.Rows43Ok = 25;
  if (r.lines.size() >= 27) c.mouse = basic::Val(r.line(27)) != 0;
  r.num(28, 0, c.ownLat);
  r.num(28, 1, c.ownLon);
  for (size_t k = 1; k <= 12; ++k)
    if (r.lines.size() >= 28 + k) c.altPaths[k] = basic::RTrim(r.line(28 + k)).substr(0, 64);
  const int mems[4] = {3, 5, 7, 9};
  for (size_t k = 0; k < 4; ++k) {
    auto& vm = st.view.ViewMem[mems[k]];
    r.num(41 + k, 0, vm.lat);
    r.num(41 + k, 1, vm.lon);
    r.num(41 + k, 2, vm.range);
  }
  // A period that is too short is replaced, not raised to the limit: 599 becomes 1200, while 600
  // stays.
  if (st.tx.MaxPer < 600) st.tx.MaxPer = 1200;
  // A view no map can show is put back where a map can.
  auto& v = st.view;
  // Written as !(Range > 0) so that a NaN is caught along with zero and negative values.
  if (!(v.Range > 0) || v.Range > 65536) v.Range = 8192;
  if (std::fabs(v.CenLat) > 90) v.CenLat = 0;
  if (std::fabs(v.CenLon) > 360) v.CenLon = 0;
  for (int m : mems) {
    auto& vm = v.ViewMem[m];
    // Unlike the live view, a stored view may have range 0. One bad value resets the whole slot,
    // so a position is never kept with a range that was not saved with it.
    if (vm.range < 0 || vm.range > 65536 || std::fabs(vm.lat) > 90 || std::fabs(vm.lon) > 360) vm = {};
  }
  if (st.tx.MovePer < 10) st.tx.MovePer = 10;
  if (!(c.devPeriod >= 1)) c.devPeriod = 1;
  // 0 stands for no rate chosen; PosRate then offers Settings::kDefaultDfRate.
  if (c.dfRate < 0 || c.dfRate > 999) c.dfRate = 0;
  st.core.configLoaded = true;
  return 0;
}

// The order of the pushes is the file format. LoadConfig finds each value by its line number, so
// an inserted or removed line shifts everything after it, and new items belong at the end of a
// line or of the file.
std::string ConfigText(Station& st) {
  auto& c = st.cfg;
  auto& t = st.tbl;
  std::vector<std::string> L;
  L.push_back(std::string(t.PList[0].trimmed()));
  L.push_back(std::string(t.LList[0].trimmed()));
  L.push_back(c.mapList);
  L.push_back(ListLine().text(c.tncPort).text(c.tncKind).str());
  L.push_back(ListLine().flag(c.aeaTnc).flag(c.kamTnc).str());
  L.push_back(ListLine().flag(c.tncPortOn).text(c.tncBaud).flag(c.posDevice).str());
  L.push_back(ListLine().num(st.view.CenLat).num(st.view.CenLon).num(st.view.Range).str());
  // The words after the comma are a note for someone editing the file by hand. Items returns them
  // as a second item, which LoadConfig does not read.
  L.push_back(basic::PrintNum(static_cast<float>(st.tx.MaxPer)) + ", Maximum time period between packets");
  L.push_back(st.tx.UnPath);
  L.push_back(ListLine().text("").flag(st.mode.HfBand).str());
  L.push_back(ListLine().flag(c.gpsPort2).text(c.port2).str());
  L.push_back(ListLine().flag(c.gpsOnTnc).flag(c.hsp).text(c.port2Baud).str());
  L.push_back(ListLine().flag(c.wxStation).num(c.rainRes).str());
  L.push_back(ListLine().num(c.dfUnit).flag(c.dfsp).str());
  L.push_back(ListLine().flag(c.klynas).flag(c.otherDevice).str());
  L.push_back(ListLine().flag(st.mode.GridMode).flag(st.mode.SpaceMode).str());
  L.push_back(ListLine().num(c.devPeriod).num(st.tx.MovePer).str());
  L.push_back(ListLine().flag(c.dgps).flag(c.arnav).str());
  // The four zeros only fill out the line; LoadConfig reads the first item alone.
  L.push_back(ListLine().num(c.dfRate).num(0).num(0).num(0).num(0).str());
  L.push_back(ListLine().num(c.timeZone).flag(c.zuluClock).flag(c.otherBcns).str());
  L.push_back(ListLine().flag(c.beepsOff).flag(c.screenSaver).str());
  L.push_back(ListLine().flag(st.mode.DxMode).num(c.morseWpm).str());
  L.push_back(ListLine().flag(c.morseFreq).num(c.dxBand).str());
  L.push_back(ListLine().flag(st.mode.AmtorMode).num(c.magVar).num(c.groundLevel).str());
  ListLine wx;
  for (double v : c.wxLimits) wx.num(v);
  L.push_back(wx.str());
  L.push_back(ListLine().text(c.DigiAlias).num(st.core.Rows43Ok).str());
  L.push_back(basic::PrintNum(c.mouse ? -1 : 0));
  L.push_back(ListLine().num(c.ownLat).num(c.ownLon).str());
  for (int k = 1; k <= 12; ++k) L.push_back(basic::RTrim(c.altPaths[k]));
  for (int m : {3, 5, 7, 9}) {
    auto& vm = st.view.ViewMem[m];
    L.push_back(ListLine().num(vm.lat).num(vm.lon).num(vm.range).str());
  }
  std::string out;
  for (auto& l : L) out += l + "\r\n";
  return out;
}

// A failure is both shown through ErrorTrap and returned, whereas LoadConfig leaves the reaction
// to its caller.
int WriteConfig(Station& st) {
  int e = NoteFile(st, FileOf(st), st.plat.dir().WriteFile(FileOf(st), ConfigText(st)));
  if (e) ErrorTrap(st, e);
  return e;
}

void CallsignEntry(Station& st, int row) {
  std::string reply = basic::RTrim(basic::LTrim(LineInput(st, row, 1, "Enter your radio CALLSIGN ?  ", 20)));
  // Fewer than three characters, an empty reply included, counts as no callsign. The result is cut
  // or padded to exactly nine, so "abc" is passed on as "ABC" and six blanks.
  if (reply.size() < 3) reply = "NOCALL";
  reply = basic::UCase(reply).substr(0, 9);
  reply.resize(9, ' ');
  BuildOwnRecords(st, reply);
  st.tx.QueryCount = 2;
}

namespace {

// The dialog's rows: one question a row, starting again near the top when the screen is full.
struct DialogRows {
  Station& st;
  int row = 4;
  int next() {
    // On a 25-row screen the last question goes on row 24; the next one clears the screen and
    // starts at row 2.
    if (row > st.core.ScrRows - 1) {
      st.scr().Cls();
      row = 2;
    }
    return row++;
  }
};

std::string Ask(Station& st, DialogRows& rows, const std::string& question, size_t maxLen = 20) {
  return basic::RTrim(basic::LTrim(LineInput(st, rows.next(), 1, question, maxLen)));
}

bool IsPortDigit(const std::string& r) { return r.size() == 1 && r[0] >= '1' && r[0] <= '4'; }

}  // namespace

// The POSrate questions: the device refresh period and the device's transmit period.
void PosRate(Station& st, const std::function<std::string(const std::string&)>& ask) {
  auto& c = st.cfg;
  // The refresh period is asked for only when the GPS does not share the TNC's port.
  if (!c.gpsOnTnc) {
    std::string r = ask("Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                        basic::Str(static_cast<float>(c.devPeriod)) + ") ");
    if (!r.empty()) {
      double v = basic::Val(r);
      // At least 1 s with a DF unit, 5 s with a weather station, a GPS or LORAN set on its
      // own port or the Klynas mode.
      double least = (c.wxStation || c.gpsPort2 || c.klynas) ? 5 : 1;
      if (std::isfinite(v)) c.devPeriod = std::max(least, v);
    }
  }
  std::string r = ask("Enter transmit period for your GPS/WX/DF packet in secs (" +
                      basic::Str(static_cast<float>(st.tx.MovePer)) + ") ");
  if (!r.empty()) {
    double v = basic::Val(r);
    // Periods under 10 s are raised to 10, the same floor LoadConfig applies. PosNext is then set
    // to the present time and PosPer to half the period in whole seconds: 180 gives 90, 15 gives
    // 7.
    st.tx.MovePer = std::isfinite(v) ? std::max(10.0, v) : st.tx.MovePer;
    st.tx.PosNext = st.Timer();
    st.tx.PosPer = std::floor(st.tx.MovePer / 2);
  }
  if (c.dfUnit != 0) {
    // The DF unit's hits count its samples against the number one period should bring.
    const int rate = c.dfRate > 0 ? c.dfRate : Settings::kDefaultDfRate;
    r = ask("Enter DF samples expected per refresh period (" + basic::NumText(static_cast<float>(rate)) + ") ");
    const double v = basic::Val(r);
    // A reply below 1 keeps the old rate and a large one is capped, so 5000 is stored as 999, the
    // top value LoadConfig accepts.
    if (!r.empty() && std::isfinite(v) && v >= 1) c.dfRate = static_cast<int>(std::min(v, 999.0));
  }
}

// Makes exactly three characters: "/GPS" gives "GPS", "HF" gives "HF " and "MOBILE" gives "MOB".
// An empty reply or a lone "/" gives "ZOV". Case is left as typed.
std::string ConfigExtension(const std::string& reply) {
  std::string r = basic::RTrim(basic::LTrim(reply));
  if (!r.empty() && r[0] == '/') r.erase(0, 1);
  if (r.empty()) r = "ZOV";
  r.resize(3, ' ');
  return r;
}

void SaveConfig(Station& st) {
  const int bottom = PromptRow(st);
  const int top = bottom - 4;
  auto& scr = st.scr();
  for (int r = top; r <= bottom; ++r) ClearRow(st, r);
  PrintAt(st, top + 1, 1, " You may specify a 3 char extension to your CFIG filename so that when you");
  PrintAt(st, top + 2, 1, " invoke ZOVA from DOS, you can use a /XXX switch to choose your CFIG file.");
  const int h = scr.CellHeight();
  scr.Box(2, top * h + h / 2 - 1, 637, (top + 2) * h + h / 2 + 1, 14);
  std::string reply = Prompt(st, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (ZOV)", 10);
  // Set before ConfigName is called, since the name shown and the file written both take the
  // extension from here.
  st.cfg.cfgExt = ConfigExtension(reply);
  const std::string name = ConfigName(st);
  ClearRow(st, bottom - 2);
  PrintAt(st, bottom - 2, 1, " Saving Config to " + name + "...");
  WriteConfig(st);
  st.view.HomeView = {st.view.CenLat, st.view.CenLon, st.view.Range};
}

// Asks for the callsign, the TNC port and then the second port. The device flags must be set
// before PosRate runs, because its lowest refresh period and its DF question depend on them.
// Nothing is written to disk here.
void FirstSetup(Station& st) {
  auto& c = st.cfg;
  st.core.firstSetupRan = true;
  st.scr().Cls();
  PrintAt(st, 2, 1, std::string(" ZOVA ") + kVersion + "  -  NEW STATION SET-UP " +
                        "(Enter keeps the value shown in brackets)", 14, 0);
  DialogRows rows{st};
  CallsignEntry(st, rows.next());

  c.tncBaud = "9600";
  c.tncKind = "TNC";
  st.tx.UnPath = " VIA RELAY";
  std::string r = basic::UCase(Ask(st, rows, "Enter TNC COM port (1,2,3,4 or None) [1]"));
  // Stays empty when there is no TNC. It then counts as port 0 below, which can conflict with no
  // second port.
  std::string tncDigit;
  if (!r.empty() && r[0] == 'N') {
    c.tncPort = "NONE";
    c.tncPortOn = false;
    st.tx.XmitOn = false;
  } else {
    // Only a reply starting with N means no TNC. Enter, or anything that is not a digit from 1 to
    // 4, selects COM1.
    tncDigit = IsPortDigit(r) ? r : "1";
    c.tncPort = PortName(tncDigit);
    c.tncPortOn = true;
    r = Ask(st, rows, "TNC baud rate (9600)", 6);
    if (!r.empty() && basic::Val(r) > 0) c.tncBaud = basic::NumText(static_cast<float>(basic::Val(r)));
    r = basic::UCase(Ask(st, rows, "Band HF or VHF (VHF)"));
    if (!r.empty() && r[0] == 'H') {
      st.mode.HfBand = true;
      st.tx.UnPath = "";
    }
    r = basic::UCase(Ask(st, rows, "Type of TNC (AEA, KAM or TAPR)"));
    if (!r.empty() && r[0] == 'A') c.aeaTnc = true;
    if (!r.empty() && r[0] == 'K') c.kamTnc = true;
  }

  c.timeZone = -5;
  c.zuluClock = false;
  r = basic::UCase(Ask(st, rows, "PC clock in (Z)ulu or (L)ocal? (L)"));
  if (!r.empty() && r[0] == 'Z') c.zuluClock = true;
  r = Ask(st, rows, "Enter Time Zone (-5 if EST, -8 if PST etc)", 6);
  if (!r.empty()) {
    double tz = basic::Val(r);
    // Fractions are cut toward zero, so -3.5 is stored as -3; 12 and beyond in either direction
    // keep the -5 set above.
    if (tz > -12 && tz < 12) c.timeZone = static_cast<int>(basic::Fix(tz));
  }

  r = basic::UCase(Ask(st, rows, "Will your other COMM port be used?  Which one? (1,2,3,4 or None) [N]"));
  if (IsPortDigit(r)) {
    std::string port2 = PortName(r);
    int a = tncDigit.empty() ? 0 : tncDigit[0] - '0', b = r[0] - '0';
    // On a PC, COM1 and COM3 normally share one interrupt, as do COM2 and COM4. A TNC on 1
    // therefore rules out 1 and 3 for the second port but allows 2 and 4.
    bool conflict = (a == b) || (a == 1 && b == 3) || (a == 3 && b == 1) || (a == 2 && b == 4) ||
                    (a == 4 && b == 2);
    bool pause = false;
    if (conflict) {
      PrintAt(st, rows.next(), 1, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!", 12, 0);
      pause = true;
    } else {
      c.port2 = port2;
      std::string d = basic::UCase(Ask(st, rows, "Type of device on " + port2 + " (Wx, Df, Gps, Loran, Mouse)"));
      char k = d.empty() ? ' ' : d[0];
      bool device = true;
      switch (k) {
        case 'W':
          c.wxStation = true;
          c.port2Baud = "2400";
          c.devPeriod = 20;
          r = Ask(st, rows, "RainGuage in 100ths, 10ths or none (100,10, or 0)", 4);
          c.rainRes = (r == "100") ? 100 : (r == "10") ? 10 : 0;
          break;
        case 'M':
          c.mouse = true;
          c.port2Baud = "1200";
          break;
        case 'D':
          // Any non-zero value marks a DF unit and brings up the samples question in PosRate; 99
          // singles out the Doppler Systems type.
          c.dfUnit = -1;
          c.port2Baud = "2400";
          c.devPeriod = 10;
          st.tx.MovePer = 20;
          r = basic::UCase(Ask(st, rows, "Doppler Systems DF unit? (D = yes)"));
          if (!r.empty() && r[0] == 'D') c.dfUnit = 99;
          break;
        case 'G':
        case 'L':
          c.gpsPort2 = true;
          st.tx.MovePer = 180;
          break;
        case 'O':
          c.otherDevice = true;
          st.tx.MovePer = 20;
          break;
        default:
          device = false;  // no device named: the port stays unused
          c.port2 = "NONE";
          break;
      }
      // A weather station or mouse keeps the rate set in its case, so only the other devices are
      // asked for one.
      if (device && (k == 'D' || k == 'G' || k == 'L' || k == 'O')) {
        c.port2Baud = "4800";
        r = Ask(st, rows, " Enter device baudrate (4800)", 6);
        if (!r.empty() && basic::Val(r) > 0) c.port2Baud = basic::NumText(static_cast<float>(basic::Val(r)));
      }
      // A mouse sends no position or weather packets, so it has no periods to ask about.
      if (device && k != 'M') PosRate(st, [&](const std::string& q) { return Ask(st, rows, q); });
    }
    if (a > 2 || b > 2) {
      PrintAt(st, rows.next(), 1, "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!", 12, 0);
      pause = true;
    }
    // Both warnings share one pause, long enough to be read before the set-up ends.
    if (pause) {
      Beep(st);
      Delay(st, 1);
      Delay(st, 3);
    }
  }

  st.pages.Page = Page::Map;
  // The records start afresh (new stamps) with the callsign just entered.
  BuildOwnRecords(st, std::string(OwnCall(st)));
  st.view.CenLat = 0;
  st.view.CenLon = 0;
  st.view.Range = 8192;
  st.tx.QueryCount = 2;
}

}  // namespace zova::files
