// The station table operations: lookup, insertion with the full-table rule, deletion with
// shifting and index bookkeeping, the HEARD LOG counts and hour slots, the time stamps and
// the own records.
#include "core/tables.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "core/basic.h"
#include "core/station.h"
#include "core/timing.h"
#include "platform/clock.h"

namespace zova {

namespace {

// Template of a freshly added P-List entry after the callsign field and the stamp.
constexpr std::string_view kNewPosTail = "@******/0000.00N/00000.00W/000/000";
// The ALL BEACONS log uses lines 1..79 of its 0..80 array.
constexpr int kAllBound = 80;

// Heard columns: 0 is the hour label, 1..79 the L-List stations.
constexpr int kHeardCols = static_cast<int>(std::tuple_size_v<decltype(Tables::Heard)::value_type>);

}  // namespace

std::string Call10(std::string_view call) {
  std::string c(call.substr(0, std::min<size_t>(call.size(), 10)));
  c.resize(10, ' ');
  return c;
}

int PEntry(const Tables& t, std::string_view call10) {
  const int last = std::min(t.PCnt, kListSize - 1);
  for (int i = 0; i <= last; ++i)
    if (t.PList[i].cols(1, 10) == call10) return i;
  return -1;
}

int LEntry(const Tables& t, std::string_view call10) {
  const int last = std::min(t.LCnt, kListSize - 1);
  for (int i = 0; i <= last; ++i)
    if (t.LList[i].cols(1, 10) == call10) return i;
  return -1;
}

int FindP(Station& st, std::string_view call10) { return st.tbl.PIdx = PEntry(st.tbl, call10); }

int FindL(Station& st, std::string_view call10) { return st.tbl.LIdx = LEntry(st.tbl, call10); }

void AddP(Station& st, std::string_view call10) {
  Tables& t = st.tbl;
  ++t.PCnt;
  st.rx.RxTag = "Add:";
  if (t.PCnt >= MaxP) {
    // Full: the oldest entry goes, whatever it is (own uplinks in entry 1 included).
    t.PCnt = MaxP;
    DelP(st, 1);
  }
  t.PIdx = t.PCnt;
  t.PList[t.PIdx] = Call10(call10) + t.RecStamp + std::string(kNewPosTail);
  t.PNextTx[t.PIdx] = 0;
  t.PTxPer[t.PIdx] = 8;
  t.PMark[t.PIdx] = 0;  // a newcomer never inherits the mark of an entry deleted before it
}

void AddL(Station& st, std::string_view call10) {
  Tables& t = st.tbl;
  std::string text;
  if (basic::RTrim(st.rx.RxTag) == "DX") {
    text = "DXcluster user";  // a station known only from a DX spot
  } else {
    text = "NEW";
    st.rx.RxTag = "Add:";
  }
  ++t.LCnt;
  if (t.LCnt >= MaxL) {
    t.LCnt = MaxL - 1;
    for (int i = 1; i <= t.LCnt; ++i) {
      t.LList[i] = t.LList[i + 1];
      if (!st.mode.DxMode) t.LPath[i] = t.LPath[i + 1];
      for (int h = 1; h <= t.HrSlots; ++h) t.Heard[h][i] = t.Heard[h][i + 1];
    }
  }
  t.LIdx = t.LCnt;
  t.LList[t.LIdx] = Call10(call10) + t.RecStamp + text;
  t.LPath[t.LIdx].clear();
  // The newcomer starts with no packets counted (the cells may hold a deleted station's).
  for (int h = 1; h <= t.HrSlots; ++h) t.Heard[h][t.LIdx] = 0;
}

void AddAll(Station& st, std::string_view line) {
  Tables& t = st.tbl;
  ++t.AllCnt;
  if (t.AllCnt >= kAllBound) {
    t.AllCnt = kAllBound - 1;
    for (int i = 1; i < t.AllCnt; ++i) t.AllBcns[i] = t.AllBcns[i + 1];
    // The lines the beacon log got last time are about to scroll away: it is written again.
    const std::string& mark = st.files.bcnWrapMark;
    if (mark.empty() || t.AllBcns[1].trimmed() == mark || t.AllBcns[2].trimmed() == mark)
      st.files.bcnLogDue = true;
  }
  t.AllBcns[t.AllCnt] = line;
}

void DelP(Station& st, int k) {
  Tables& t = st.tbl;
  // Entry 0 is never deleted; a count beyond the arrays (a damaged backup) is not trusted.
  if (k < 1 || k > t.PCnt || t.PCnt > static_cast<int>(t.PNextTx.size()) - 1) return;
  if (t.PList[k].col(18) == '+' && k != 1) {
    // Deleting an own uplink here would leave it on everyone else's screen: it must be
    // killed (sent as killed) instead.
    platform::Canvas& scr = st.scr();
    scr.Cls();
    const std::string msg =
        "KILL vice DELETE your own OBJ so that it is killed from everyone elses screen!";
    int row = scr.TextRows() / 2;
    scr.Print(row, 2, msg, 15, 0);
    int y = row * scr.CellHeight() + 1;
    scr.Line(8, y, 8 * (1 + static_cast<int>(msg.size())) - 1, y, 12);
    st.plat.Present();
    Delay(st, 3);
    return;
  }
  --t.PCnt;
  for (int i = k; i <= t.PCnt; ++i) {
    t.PList[i] = t.PList[i + 1];
    t.PTxPer[i] = t.PTxPer[i + 1];
    t.PNextTx[i] = t.PNextTx[i + 1];
    t.PMark[i] = t.PMark[i + 1];
  }
  auto follow = [k](int& idx) {
    if (idx == k) idx = -1;
    else if (idx > k) --idx;
  };
  follow(t.AlarmIdx);
  follow(t.TrackIdx);
  follow(t.NmeaIdx);
  if (t.NmeaIdx == 0) t.NmeaIdx = -1;
  t.HookIdx = -1;
}

void DelL(Station& st) {
  Tables& t = st.tbl;
  const int k = t.LIdx;
  // Entry 0 is never deleted; a count beyond the arrays (a damaged backup) is not trusted.
  if (k < 1 || k > t.LCnt || t.LCnt >= kListSize - 1) return;
  --t.LCnt;
  // The LATEST page never starts beyond the last entry.
  if (st.pages.listFirst > t.LCnt) st.pages.listFirst = t.LCnt;
  for (int i = k; i <= t.LCnt; ++i) {
    t.LList[i] = t.LList[i + 1];
    if (!st.mode.DxMode) t.LPath[i] = t.LPath[i + 1];
    if (i + 1 < kHeardCols)
      for (int h = 1; h <= t.HrSlots; ++h) t.Heard[h][i] = t.Heard[h][i + 1];
  }
}

void CountHeard(Station& st, int i) {
  Tables& t = st.tbl;
  // Before the first hour slot is opened there is no column to count into, so the packet
  // goes uncounted.
  if (t.HrSlots < 1 || t.HrSlots >= kHourBound || i < 1 || i >= kHeardCols) return;
  int16_t& cell = t.Heard[t.HrSlots][i];
  if (cell < kHeardMax) ++cell;
}

void OpenHourSlot(Station& st, int hour) {
  Tables& t = st.tbl;
  if (t.HrSlots < 0) t.HrSlots = 0;
  ++t.HrSlots;
  if (t.HrSlots >= kHourBound) t.HrSlots = kHourBound - 1;
  auto& slot = t.Heard[t.HrSlots];
  slot.fill(0);
  slot[0] = static_cast<int16_t>(hour);
  if (t.HrSlots > kMaxHourSlots) {
    const int rows = std::min(t.LCnt, static_cast<int>(slot.size()) - 1);
    for (int c = 1; c <= t.HrSlots; ++c)
      for (int row = 0; row <= rows; ++row) t.Heard[c][row] = t.Heard[c + 1][row];
    --t.HrSlots;
  }
}

void MakeStamps(Tables& t, const StampInput& in) {
  int year = in.year, month = in.month, day = in.day;
  int minutes = in.hour * 60 + in.minute;
  if (in.zulu) {
    minutes -= in.utcOffsetMinutes;
    while (minutes < 0) {
      minutes += 1440;
      if (--day < 1) {
        if (--month < 1) { month = 12; --year; }
        day = platform::DaysInMonth(year, month);
      }
    }
    while (minutes >= 1440) {
      minutes -= 1440;
      if (++day > platform::DaysInMonth(year, month)) {
        day = 1;
        if (++month > 12) { month = 1; ++year; }
      }
    }
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", day % 100, (minutes / 60) % 100, minutes % 60);
  t.Stamp = buf;
  t.RecStamp = t.Stamp + " ";
  t.PosStamp = "@" + t.Stamp + (in.zulu ? "z" : "/");
}

void UpdateStamps(Station& st) {
  auto now = st.plat.clock().Now();
  StampInput in{now.year, now.month, now.day, now.hour, now.minute, st.cfg.zuluClock,
                st.plat.clock().UtcOffsetMinutes()};
  MakeStamps(st.tbl, in);
}

void BuildOwnRecords(Station& st, std::string_view ownCall) {
  auto& t = st.tbl;
  std::string call(ownCall.substr(0, std::min<size_t>(ownCall.size(), 9)));
  call.resize(9, ' ');
  t.PList[0] = call + " " + t.RecStamp + t.PosStamp + "0000.00N/00000.00W/NewUser";
  t.LList[0] = call + " " + t.RecStamp + t.PosStamp + "ZOVA " + kVersion + " on line.";
}

std::string_view OwnCall(const Station& st) { return st.tbl.PList[0].cols(1, 10); }

}  // namespace zova
