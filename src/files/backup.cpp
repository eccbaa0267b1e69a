// Backups, the beacon log and the FILE Save, Load and Append commands.
#include "files/backup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "files/history.h"
#include "gps/nmea.h"
#include "lists/pages.h"
#include "platform/error.h"
#include "transmit/scheduler.h"

namespace zova::files {

namespace {

constexpr int kMailLines = 23;     // the MAIL ring uses lines 1..23
constexpr int kAllKept = 48;       // ALL BEACONS lines a backup load keeps
constexpr int kListKept = MaxL - 1;  // LATEST and POSITS entries a load fills (1..78)
constexpr int kOutKept = 8;        // outgoing and incoming message lines a load keeps
constexpr int kInKept = 22;
constexpr size_t kMsgWidth = 120;  // a message line is never longer than a packet's text
constexpr int kHeardRead = 24;     // numbers read from one heard-count line at most
constexpr int kSlotsKept = 22;     // hour slots a load keeps
constexpr int kRowEnd = 990;       // a number this high ends a heard-count line
constexpr const char* kEol = "\r\n";

// A heard-count line's numbers: each printed with its sign position and trailing blank,
// followed by ",", and the closing 999.
std::string HeardNumbers(const Tables& t, int col) {
  std::string out;
  const int slots = std::clamp(t.HrSlots, 0, kHourBound);
  for (int s = 1; s <= slots; ++s) out += basic::PrintNum(t.Heard[s][col]) + ",";
  return out + " 999";
}

// The numbers of a comma-separated text, empty items skipped, at most kHeardRead, ending
// before the first of 990 or more.
std::vector<double> RowNumbers(std::string_view text) {
  std::vector<double> out;
  size_t i = 0;
  while (i <= text.size() && static_cast<int>(out.size()) < kHeardRead) {
    size_t comma = text.find(',', i);
    std::string_view item = text.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
    if (item.find_first_not_of(' ') != std::string_view::npos) {
      double v = basic::Val(item);
      if (!std::isfinite(v)) v = 0;
      if (v >= kRowEnd) break;
      out.push_back(v);
    }
    if (comma == std::string_view::npos) break;
    i = comma + 1;
  }
  return out;
}

// The next place of a table that keeps at most `most` entries: one past the count, or the
// last place again once the table is full.
int NextPlace(int& count, int most) {
  if (count < 0) count = 0;
  if (count < most) ++count;
  else count = most;
  return count;
}

// A callsign field that is all blanks names no station.
bool NoCall(std::string_view rec) {
  return rec.substr(0, std::min<size_t>(9, rec.size())).find_first_not_of(' ') == std::string_view::npos;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string BackupText(Station& st) {
  Tables& t = st.tbl;
  const auto& v = st.view;
  std::string out = "c," + basic::PrintNum(v.CenLat) + "," + basic::PrintNum(v.CenLon) + "," +
                    basic::PrintNum(v.Range) + kEol;
  const int lc = std::clamp(t.LCnt, 0, kListSize - 1);
  for (int i = 0; i <= lc; ++i) out += "l," + std::string(t.LList[i].trimmed()) + kEol;
  const MsgState& m = st.msg;
  const int oc = std::clamp(m.OutCnt, 0, static_cast<int>(m.OutMsg.size()) - 1);
  for (int i = 1; i <= oc; ++i) out += "s," + m.OutMsg[i] + kEol;
  const int ic = std::clamp(m.InCnt, 0, static_cast<int>(m.InMsg.size()) - 1);
  for (int i = 1; i <= ic; ++i) out += "t," + m.InMsg[i] + kEol;
  const int pc = std::clamp(t.PCnt, 0, kListSize - 1);
  for (int i = 1; i <= pc; ++i) out += "p," + std::string(t.PList[i].trimmed()) + kEol;
  const int ac = std::clamp(t.AllCnt, 0, kListSize - 1);
  for (int i = 1; i <= ac; ++i) out += "a," + std::string(t.AllBcns[i].trimmed()) + kEol;
  // The MAIL ring oldest first: from the line after the newest round to the newest.
  const int newest = st.msg.MailIdx >= 1 && st.msg.MailIdx <= kMailLines ? st.msg.MailIdx : 0;
  for (int k = 1; k <= kMailLines; ++k) {
    int idx = (newest + k - 1) % kMailLines + 1;
    out += "r," + std::string(st.msg.Mail[idx].trimmed()) + kEol;
  }
  out += "h,TIME      ," + HeardNumbers(t, 0) + kEol;
  const int rows = std::min(lc, static_cast<int>(t.Heard[0].size()) - 1);
  for (int i = 1; i <= rows; ++i) out += "h," + std::string(t.LList[i].cols(1, 10)) + "," + HeardNumbers(t, i) + kEol;
  return out;
}

bool LoadBackup(Station& st, std::string_view text, bool append) {
  Tables& t = st.tbl;
  const bool load = !append || t.PCnt <= 0 || t.LCnt <= 0;
  if (load) {
    const int lc = std::clamp(t.LCnt, 0, kListSize - 1);
    for (int i = 1; i <= lc; ++i) t.LPath[i].clear();
    t.LCnt = t.PCnt = t.AllCnt = t.HrSlots = 0;
    for (auto& slot : t.Heard) slot.fill(0);
    st.msg.MailIdx = 0;
    for (auto& m : st.msg.Mail) m.clear();
    st.msg.OutCnt = st.msg.InCnt = 0;
    // No index may point at a station of the tables just replaced.
    t.PIdx = t.LIdx = t.HookIdx = t.AlarmIdx = t.TrackIdx = t.NmeaIdx = -1;
  }
  const std::string ownCall(OwnCall(st).substr(0, 9));

  bool own = false, firstL = true;
  int shift = 0;       // a foreign backup's own entry, kept as a station, moves its rows on by 1
  int heardRow = -1;   // -1 until the hour labels are read
  int mailCount = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t comma = line.find(',');
    if (comma != 1) continue;  // the tag is one letter, then the comma
    std::string_view body = line.substr(2);
    switch (line[0]) {
      case 'c': {
        std::vector<double> n;
        for (size_t i = 0; i <= body.size() && n.size() < 3;) {
          size_t c = body.find(',', i);
          n.push_back(basic::Val(body.substr(i, c == std::string_view::npos ? std::string_view::npos : c - i)));
          if (c == std::string_view::npos) break;
          i = c + 1;
        }
        if (n.size() == 3 && std::isfinite(n[0]) && std::isfinite(n[1]) && n[2] > 0 && n[2] <= 65536 &&
            std::fabs(n[0]) <= 90 && std::fabs(n[1]) <= 360) {
          st.view.CenLat = static_cast<float>(n[0]);
          st.view.CenLon = static_cast<float>(n[1]);
          st.view.Range = static_cast<float>(n[2]);
        }
        break;
      }
      case 'l': {
        if (NoCall(body)) break;
        const bool wasFirst = firstL;
        firstL = false;
        // The saving station's own entry comes first. When that is this station, it
        // already has its own entry (and on a Load the file's messages are its own).
        if (wasFirst && Rec120(body).cols(1, 9) == ownCall) {
          own = load && t.LCnt == 0;
          break;
        }
        const int i = NextPlace(t.LCnt, kListKept);
        if (wasFirst && i == 1 && load) shift = 1;
        t.LList[i] = body;
        t.LPath[i].clear();
        for (int s = 1; s < kHourBound + 1; ++s) t.Heard[s][i] = 0;
        break;
      }
      case 'p': {
        if (NoCall(body)) break;
        const int i = NextPlace(t.PCnt, kListKept);
        t.PList[i] = body;
        // An uplink of the saving station comes back as an ordinary object, so it is not
        // sent from here.
        if (t.PList[i].col(18) == '+') t.PList[i].setCol(18, '*');
        t.PMark[i] = 0;
        t.PNextTx[i] = t.PTxPer[i] = 0;
        break;
      }
      case 'a': {
        if (body.find_first_not_of(' ') == std::string_view::npos) break;
        // A running log may hold more lines than a load keeps: only its last place is
        // overwritten then.
        const int most = std::max(kAllKept, std::min(t.AllCnt, kListSize - 2));
        t.AllBcns[NextPlace(t.AllCnt, most)] = body;
        break;
      }
      case 'r':
        if (!load) break;
        st.msg.Mail[NextPlace(mailCount, kMailLines)] = body;
        st.msg.MailIdx = mailCount;
        break;
      case 's': {
        // The saving station's own messages: its unanswered ones are sent again from here.
        if (!load || !own) break;
        MsgState& m = st.msg;
        const int i = NextPlace(m.OutCnt, kOutKept);
        m.OutMsg[i] = std::string(body.substr(0, kMsgWidth));
        m.MsgNextTx[i] = st.Timer() - 1;
        m.MsgPer[i] = 8;
        break;
      }
      case 't': {
        if (!load || !own) break;
        MsgState& m = st.msg;
        const int i = NextPlace(m.InCnt, kInKept);
        m.InMsg[i] = std::string(body.substr(0, kMsgWidth));
        m.InDupes[i] = 0;
        break;
      }
      case 'h': {
        if (!load) break;
        // The name field is the first 10 columns; the numbers follow its comma.
        std::string_view nums = body.size() > 10 && body[10] == ',' ? body.substr(11)
                                : body.find(',') != std::string_view::npos ? body.substr(body.find(',') + 1)
                                                                           : std::string_view();
        std::vector<double> n = RowNumbers(nums);
        if (heardRow < 0) {
          heardRow = 0;
          t.HrSlots = std::min(static_cast<int>(n.size()), kSlotsKept);
          for (int s = 1; s <= t.HrSlots; ++s)
            t.Heard[s][0] = static_cast<int16_t>(std::clamp(n[s - 1], 0.0, 989.0));
        } else {
          const int i = ++heardRow + shift;
          if (i < 1 || i > t.LCnt || i >= static_cast<int>(t.Heard[0].size())) break;
          const int cols = std::min(static_cast<int>(n.size()), t.HrSlots);
          for (int s = 1; s <= cols; ++s)
            t.Heard[s][i] = static_cast<int16_t>(std::clamp(n[s - 1], 0.0, static_cast<double>(kHeardMax)));
        }
        break;
      }
      default:
        break;  // other tags are not taken
    }
  }
  return own;
}

std::string SaveName(const std::string& reply, const std::string& fallback) {
  std::string name = basic::RTrim(basic::LTrim(reply));
  name = name.empty() ? fallback : basic::UCase(name);
  if (basic::Instr(name, ".", 3) == 0) name += ".BK";
  return name;
}

std::string LoadName(const Station& st, const std::string& reply) {
  std::string r = basic::RTrim(basic::LTrim(reply));
  if (r.empty()) return "";
  r = basic::UCase(r);
  if (r == "B") return "BACKUP.BK";
  if (AllDigits(r)) {
    if (!st.mode.HfBand && r.size() < 5) r = "FREQ" + r;
    else if (st.mode.HfBand && r.size() < 7) r = "HF" + r;
  }
  if (basic::Instr(r, ".", 2) == 0) r += ".BK";
  return r;
}

int SaveBackupAs(Station& st, const std::string& placedName) {
  if (placedName == "BAKS\\NONE.BK") return 0;
  int e = NoteFile(st, placedName, st.plat.dir().WriteFile(placedName, BackupText(st)));
  if (e == platform::kErrPathNotFound) return e;  // no folder: the backup is skipped
  if (e) {
    ErrorTrap(st, e);
    return e;
  }
  if (!EndsWith(placedName, "BACKUP.BK")) {
    WriteTrack(st, true);
    WriteBcnLog(st, true);
  }
  if (st.tx.NmeaLog) gps::NmeaLogSwitch(st, false);  // an open NMEA log ends with the save
  return 0;
}

void FileSave(Station& st) {
  const std::string fallback = st.files.lastBackup.empty() ? "BK" + st.tbl.Stamp + ".BK" : st.files.lastBackup;
  const int row = PromptRow(st);
  ClearRow(st, row - 1);
  PrintAt(st, row - 1, 1, " Consider using FREQ-xxx.xx or HF-xxxxx.xx for saving stations on this freq.", 14, 0);
  std::string name = SaveName(Prompt(st, "Enter NONE or filename if other than (" + fallback + ")", 40), fallback);
  ClearRow(st, row - 1);
  if (name != "NONE.BK") {
    ClearRow(st, row);
    PrintAt(st, row, 1, "SAVING " + name);
  }
  SaveBackupAs(st, PlaceInDir("BAKS", name));
}

int ShowFileList(Station& st, std::string_view pattern, int row) {
  auto names = st.plat.dir().List(pattern);
  int col = 0;
  for (const auto& n : names) {
    if (row > st.core.ScrRows - 2) break;  // the prompt rows stay free
    PrintAt(st, row, 1 + col * 16, n.substr(0, 15));
    if (++col == 5) {
      col = 0;
      ++row;
    }
  }
  return col ? row + 1 : row;
}

void FileLoad(Station& st, bool append) {
  auto& scr = st.scr();
  scr.SetPages(0, 0);
  scr.Cls();
  st.pages.Page = Page::Other;
  PrintAt(st, 2, 1, "The following backup files are available.  Typically you save files for special");
  PrintAt(st, 3, 1, "events and for each frequency you monitor.  To facilitate reloading frequency ");
  PrintAt(st, 4, 1, "files, you only need to type the numeric digits (for the band you are on).");
  ShowFileList(st, "BAKS\\*.*", 6);
  std::string name = LoadName(st, Prompt(st, "Enter file for reload (B for BACKUP or CR for none):", 40));
  if (name.empty()) {
    lists::RedrawPage(st);
    PrintAt(st, PromptRow(st), 1, "load aborted... ");
    return;
  }
  if (basic::Left(name, 4) != "FREQ" && basic::Left(name, 2) != "HF") st.files.lastBackup = name;
  const std::string placed = PlaceInDir("BAKS", name);
  std::string text;
  if (NoteFile(st, placed, st.plat.dir().ReadFile(placed, text)) != 0) {  // no such backup: nothing changes
    lists::RedrawPage(st);
    return;
  }
  if (placed != "BAKS\\BACKUP.BK") {
    // Old stations of an event file would all fade at once: fading waits a while.
    st.mode.fade = false;
    st.tx.fadeOffAt = st.Timer();
  }
  LoadBackup(st, text, append);
  lists::RedrawPage(st);
}

bool LoadStartBackup(Station& st) {
  const char* name = "BAKS\\BACKUP.BK";
  std::string text;
  if (NoteFile(st, name, st.plat.dir().ReadFile(name, text)) != 0) return false;
  LoadBackup(st, text, false);
  return true;
}

std::string BcnLogName(const Station& st) {
  return PlaceInDir("LOGS", (st.mode.DxMode ? "DX" : "BL") + st.tbl.Stamp + ".LOG");
}

int WriteBcnLog(Station& st, bool forced) {
  Tables& t = st.tbl;
  if (t.AllCnt <= 0) return 0;
  int e = 0;
  if (st.mode.logging || forced) {
    const std::string name = BcnLogName(st);
    FileNotice(st, " | BEACON-LOG=" + name);
    st.files.bcnLogDue = false;
    std::string text;
    const int ac = std::min(t.AllCnt, kListSize - 1);
    for (int i = 1; i <= ac; ++i) text += std::string(t.AllBcns[i].trimmed()) + kEol;
    e = NoteFile(st, name, st.plat.dir().WriteFile(name, text));
    if (e && e != platform::kErrPathNotFound) ErrorTrap(st, e);
  }
  // The line that was second-last: when it reaches the top of a full log, the lines
  // written now are about to scroll away and the log is written again.
  const int mark = std::clamp(t.AllCnt - 1, 0, kListSize - 1);
  st.files.bcnWrapMark = std::string(t.AllBcns[mark].trimmed());
  return e;
}

void BeaconLogStep(Station& st) {
  if (st.files.bcnLogDue) WriteBcnLog(st);
}

}  // namespace zova::files
