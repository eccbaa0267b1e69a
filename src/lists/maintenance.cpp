// List maintenance: position updates with the track memory, ordering by time, the hourly
// roll and the clearing of all memories.
#include "lists/maintenance.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "lists/hooks.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "symbols/units.h"

namespace zova::lists {

namespace {

constexpr int kTrackRoll = 198;              // the track memory is written out at this count
constexpr double kBeamHeadingLife = 10800;   // an own DF beam heading is kept 3 hours
constexpr double kDaySeconds = 86400;
constexpr int kMailLines = 23;               // the MAIL ring uses lines 1..23
constexpr int kMarkCol = 6;                  // "*" here marks a time mark line

// A "%" or "&" in the kind, time or position columns means the text was damaged on the way.
bool Corrupt(const Rec80& rec) { return rec.cols(18, 43).find_first_of("%&") != std::string_view::npos; }

bool OwnUplink(char kind) { return kind == '+' || kind == '_'; }

// The map symbols are kept current while the map is on view or drawn on the second page.
bool MapKept(const Station& st) { return st.pages.Page == Page::Map || st.core.TwoPages; }

// One accepted move into the track memory. A full memory is written out and restarted
// first; if it could not be written it is kept whole and the newest copy waits for room.
void TrackAppend(Station& st, int idx) {
  Tables& t = st.tbl;
  if (t.TrackCnt >= kTrackRoll && st.hooks.writeTrack) st.hooks.writeTrack(st);
  if (t.TrackCnt + 1 >= kTrackSize) return;
  ++t.TrackCnt;
  t.TrackMem[t.TrackCnt] = t.PList[idx];
}

// A progress line on the prompt row.
void Say(Station& st, const std::string& text) {
  const int row = PromptRow(st);
  ClearRow(st, row);
  PrintAt(st, row, 1, text);
}

// An index that names a station follows it when two entries trade places.
void Follow(int& idx, int a, int b) {
  if (idx == a) idx = b;
  else if (idx == b) idx = a;
}

}  // namespace

void PositUpdate(Station& st, int entry, const Rec80& NewPos) {
  Tables& t = st.tbl;
  const int idx = entry;
  if (idx < 0 || idx > std::min(t.PCnt, kListSize - 1)) return;
  if (Corrupt(NewPos)) return;

  bool alarmMoved = false;
  const bool moved = decode::PosMoved(st, idx, NewPos, alarmMoved) == 2;
  if (alarmMoved) t.alarmMoved = true;

  const bool onMap = MapKept(st);
  if (onMap) symbols::EraseUnit(st, idx);
  // With NETCON this station alone controls its uplinks: a report of one from outside
  // never replaces it.
  if (!(st.mode.netcon && OwnUplink(t.PList[idx].col(18)))) t.PList[idx] = NewPos;
  if (moved) TrackAppend(st, idx);
  if (onMap) {
    symbols::DrawUnit(st, idx);
    const geo::RecPosition pos = geo::RecLatLon(t.PList[idx]);
    bool centreMoved = false;
    AutoTrack(st, idx, centreMoved, pos.lat, pos.lon);
    // The map follows the tracked station; a map on the hidden page waits until it is shown.
    if (centreMoved && st.pages.Page == Page::Map) {
      maps::MapRedraw(st);
      StatusLine(st);
      StatusLine2(st);
    }
  }
  if (st.pages.Page == Page::Posits || st.core.TwoPages) ReprintPositsRow(st, idx);
  if (st.cfg.streetLog) {
    if (st.hooks.streetLog) st.hooks.streetLog(st);
    st.core.lastStreet = st.Timer();
  }
}

void OrderLsts(Station& st) {
  Tables& t = st.tbl;
  Say(st, "Ordering LATEST list with latest last.");
  const int lc = std::min(t.LCnt, kListSize - 2);
  const int slots = std::min(t.HrSlots, kHourBound);
  for (int i = 1; i < lc; ++i) {
    for (int j = i + 1; j <= lc; ++j) {
      if (!(t.LList[j].cols(11, 16) < t.LList[i].cols(11, 16))) continue;
      std::swap(t.LList[i], t.LList[j]);
      if (!st.mode.DxMode) std::swap(t.LPath[i], t.LPath[j]);
      for (int h = 0; h <= slots; ++h) std::swap(t.Heard[h][i], t.Heard[h][j]);
    }
  }
  Say(st, "Now ordering POSITS list with latest last...");
  const int pc = std::min(t.PCnt, static_cast<int>(t.PNextTx.size()) - 1);
  for (int i = 1; i < pc; ++i) {
    for (int j = i + 1; j <= pc; ++j) {
      if (!(t.PList[j].cols(11, 16) < t.PList[i].cols(11, 16))) continue;
      std::swap(t.PList[i], t.PList[j]);
      std::swap(t.PMark[i], t.PMark[j]);
      std::swap(t.PNextTx[i], t.PNextTx[j]);
      std::swap(t.PTxPer[i], t.PTxPer[j]);
      Follow(t.TrackIdx, i, j);
      Follow(t.AlarmIdx, i, j);
      Follow(t.HookIdx, i, j);
      Follow(t.NmeaIdx, i, j);
    }
  }
}

std::string TimeMarkText(Station& st) {
  const platform::CivilTime now = st.plat.clock().Now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "TIME * TICK:%02d-%02d-%04d %02d:%02d:%02d", now.month % 100, now.day % 100,
                now.year % 10000, now.hour % 100, now.minute % 100, static_cast<int>(now.second) % 100);
  return buf;
}

void HourRoll(Station& st) {
  Tables& t = st.tbl;
  OpenHourSlot(st, static_cast<int>(basic::Val(basic::Mid(t.Stamp, 3, 2))));

  // A temporary own DF beam heading lapses after 3 hours (counted across midnight).
  double& beamAt = st.tx.beamHeadingAt;
  if (beamAt != 0) {
    double age = st.Timer() - beamAt;
    if (age < 0) age += kDaySeconds;
    if (age > kBeamHeadingLife) {
      t.PList[0].putField(45, 80, "Beam heading canceled after 3 hours");
      beamAt = 0;
    }
  }

  // The MAIL log gets a time mark; in a quiet spell only the first mark and the latest
  // one are kept.
  MsgState& m = st.msg;
  int& k = m.MailIdx;
  const int prev = k > 1 ? k - 1 : kMailLines;
  const bool markRun = k >= 1 && k <= kMailLines && m.Mail[k].col(kMarkCol) == '*' &&
                       m.Mail[prev].col(kMarkCol) == '*';
  if (!markRun) ++k;
  if (k > kMailLines || k < 1) k = 1;
  m.Mail[k] = TimeMarkText(st);
}

void ZeroMem(Station& st) {
  Tables& t = st.tbl;
  const int lc = std::min(t.LCnt, kListSize - 2);
  const int slots = std::min(t.HrSlots, kHourBound);
  for (int i = 1; i <= lc; ++i) {
    t.LList[i].clear();
    for (int h = 1; h <= slots; ++h) t.Heard[h][i] = 0;
  }
  t.LCnt = 0;
  const int pc = std::min(t.PCnt, kListSize - 1);
  for (int i = 1; i <= pc; ++i) {
    t.PList[i].clear();
    t.PMark[i] = 0;
  }
  t.PCnt = 0;
  for (int i = 1; i <= kMailLines; ++i) st.msg.Mail[i].clear();
  st.msg.MailIdx = 0;
  // No index may point into the cleared lists.
  t.AlarmIdx = t.TrackIdx = t.HookIdx = t.NmeaIdx = -1;
  st.core.LastCmd = "L";
  t.AllCnt = 0;
  t.HrSlots = 0;
}

}  // namespace zova::lists
