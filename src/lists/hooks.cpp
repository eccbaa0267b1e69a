// Hooking, stepping, moving, finding and tracking stations. The selected station is shown
// on the bottom four rows whatever page is on view; on the map it also gets a ring.
#include "lists/hooks.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "decode/gridsquare.h"
#include "decode/position.h"
#include "geo/geometry.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "maps/view.h"
#include "platform/keys.h"

namespace zova::lists {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRingRadius = 20;

// Cuts as well as fills, so the result is exactly n characters and overwrites whatever an earlier,
// longer text left in that field.
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

bool OnMap(const Station& st) { return st.pages.Page == Page::Map; }

// The map centre on the cursor and the map drawn again with its status lines.
void RecentreAndRedraw(Station& st) {
  st.view.CenLat = st.view.CurLat;
  st.view.CenLon = st.view.CurLon;
  maps::ViewRedraw(st);
  StatusLine(st);
  StatusLine2(st);
}

// The selected station's latest beacon, path and heard counts on the bottom rows.
void LatestShow(Station& st, int colour) {
  auto& t = st.tbl;
  const int rows = st.core.ScrRows;
  const int r3 = rows - 3;
  // PIdx must already name a valid entry. The lookup leaves its result in LIdx, negative when the
  // station has no L-List entry; the beacon and heard fields are then blanked so the previous
  // station's text does not stay.
  FindL(st, std::string(t.PList[t.PIdx].cols(1, 10)));
  if (t.LIdx < 0) {
    PrintAt(st, rows - 1, 1, std::string(80, ' '));
    PrintAt(st, r3, 42, std::string(38, ' '));
    return;
  }
  PrintAt(st, rows - 1, 1, basic::Left(" Bcn:" + std::string(t.LList[t.LIdx].from(18)), 74), colour, 0);
  // Entry 0 and DX mode show no path; the field is cleared instead.
  if (t.LIdx > 0 && !st.mode.DxMode) {
    const std::string path(t.LPath[t.LIdx].cols(1, 80));
    const size_t gt = path.find('>');
    PrintAt(st, r3, 18, gt == std::string::npos ? std::string(24, ' ') : Pad(path.substr(gt), 24), colour, 0);
    PrintAt(st, r3, 8, path.substr(0, 1), colour, 0);
  } else {
    PrintAt(st, r3, 18, std::string(24, ' '));
  }
  // Each hour's count as its last two digits ("  5" for five), " . " for none.
  std::string heard = " Heard: ";
  // Newest slot first, at most ten, and slot 0 is not read: HrSlots 24 shows 24 down to 15,
  // HrSlots 4 shows 4 down to 1. Ten counts of three characters after the eight of the label make
  // 38, the width blanked above.
  for (int h = t.HrSlots; h >= std::max(t.HrSlots - 9, 1); --h) {
    const int n = t.Heard[h][t.LIdx];
    // The leading blank gives a one-digit count its second character, so 5 prints as " 5 " and 112
    // as "12 ".
    heard += n == 0 ? " . " : basic::Right(" " + std::to_string(n), 2) + " ";
  }
  PrintAt(st, r3, 42, heard, colour, 0);
}

// The frame that marks the selected list row: drawn in colour 14, erased in colour 0.
void RowFrame(Station& st, int listRow, int colour) {
  // Row 0 stands for no selection, so there is no frame to draw or erase.
  if (listRow <= 0) return;
  const int h = st.scr().CellHeight();
  const int top = listRow * h;  // the screen row under the counted one
  st.scr().Box(0, top, 639, top + h - 1, colour);
}

}  // namespace

void HookShow(Station& st, int i) {
  auto& t = st.tbl;
  auto& v = st.view;
  // PCnt itself is a valid index: with PCnt 3 the entries are 0 to 3, and the table size caps it.
  if (i < 0 || i > std::min(t.PCnt, kListSize - 1)) return;
  t.PIdx = i;
  const Rec80& rec = t.PList[i];
  const geo::RecPosition pos = geo::RecLatLon(rec);
  // A latitude and longitude both 0 count as no position, and the cursor then goes to the map
  // centre.
  if (pos.lat != 0 || pos.lon != 0) {
    v.CurLat = pos.lat;
    v.CurLon = pos.lon;
  } else {
    v.CurLat = v.CenLat;
    v.CurLon = v.CenLon;
  }
  // Comes before the ring, which is drawn at CurX, CurY.
  maps::PlotCur(st);

  const int rows = st.core.ScrRows;
  const bool hooked = i == t.HookIdx;
  int colour = hooked ? 14 : 10;
  // These two symbols take colour 9 even when the station is hooked.
  if (pos.symbol == '_' || pos.symbol == 'W') colour = 9;
  if (OnMap(st)) {
    auto& scr = st.scr();
    // Colour 0 wipes the ring at the place remembered from the last call; the new place is then
    // stored so that the next call can wipe it in turn.
    scr.Circle(st.pages.HookX, st.pages.HookY, kRingRadius, 0);
    scr.Circle(v.CurX, v.CurY, kRingRadius, colour);
    st.pages.HookX = v.CurX;
    st.pages.HookY = v.CurY;
  }
  // Eight characters of label, nine of callsign and 24 blanks fill columns 1 to 41. LatestShow
  // then writes into columns 8 and 18 to 41 and puts the heard counts from 42, so it has to run
  // after this line.
  PrintAt(st, rows - 3, 1, std::string(hooked ? " Hooked " : " Cursr@ ") + std::string(rec.cols(1, 9)) +
                               std::string(24, ' '), colour, 0);
  PrintAt(st, rows - 2, 1, Pad(" Pos:" + std::string(rec.from(18)), 75), colour, 0);
  LatestShow(st, colour);
  LineUnder(st, rows - 4, colour);
  LineUnder(st, rows - 1, colour);
  // Set once more so that callers find i here whatever the drawing calls left in it.
  t.PIdx = i;
  if (hooked) {
    PrintAt(st, rows, 1, " HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ", 15, 0);
    LineUnder(st, rows, 14);
  } else {
    PrintAt(st, rows, 1, std::string(80, ' '));
  }
}

void HookAtCursor(Station& st) {
  auto& t = st.tbl;
  const auto& v = st.view;
  // The catch distance in degrees, the same for latitude and longitude: at Range 100 it is 0.08.
  const float r = v.Range * 0.0008f;
  int found = -1;
  // Searched from the end, so of several stations under the cursor the one with the highest index
  // is taken, and entry 0 is tried last.
  for (int i = std::min(t.PCnt, kListSize - 1); i >= 0 && found < 0; --i) {
    const geo::RecPosition p = geo::RecLatLon(t.PList[i]);
    if (std::fabs(p.lat - v.CurLat) < r && std::fabs(p.lon - v.CurLon) < r) found = i;
  }
  t.PIdx = found;
  if (found < 0) {
    const int r3 = st.core.ScrRows - 3;
    PrintAt(st, r3, 1, "Nothing found...", 15, 0);
    LineUnder(st, r3, 10, 0, 8 * 16);
    // Enter on an empty spot also releases the station hooked before.
    t.HookIdx = -1;
    ClearRow(st, PromptRow(st));
    return;
  }
  // Enter on the hooked station lets it go, and quiets an alarm that has not sounded yet.
  if (found == t.HookIdx) st.wx.alarmHeard = false;
  // Toggled before HookShow, which compares the entry with HookIdx to choose the colour, the label
  // and the command row.
  t.HookIdx = found == t.HookIdx ? -1 : found;
  HookShow(st, found);
  if (st.hooks.navOut) st.hooks.navOut(st, found);
}

void HookStep(Station& st, int step) {
  auto& t = st.tbl;
  auto& pg = st.pages;
  const int last = std::min(t.PCnt, kListSize - 1);
  // Stepping keeps an index of its own, so it goes on from the last stepped entry and not from one
  // hooked or found since. With last 5, "+" at 5 gives 0 and "-" at 0 gives 5.
  pg.StepIdx += step;
  if (pg.StepIdx > last) pg.StepIdx = 0;
  if (pg.StepIdx < 0) pg.StepIdx = last;
  HookShow(st, pg.StepIdx);
  const geo::RecPosition p = geo::RecLatLon(t.PList[pg.StepIdx]);
  const auto& v = st.view;
  // The map stays where it is and just the note appears. At Range 76 the limits are 2 degrees of
  // longitude and about 1.4 of latitude from the centre.
  if (std::fabs(v.CenLon - p.lon) > v.Range / 38 || std::fabs(v.CenLat - p.lat) > v.Range / 55) {
    PrintAt(st, 1, 1, " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ", 15, 0);
    LineUnder(st, 1, 14);
  }
  if (st.hooks.navOut) st.hooks.navOut(st, pg.StepIdx);
}

void GotoStation(Station& st) {
  auto& t = st.tbl;
  if (t.PIdx < 0 || t.PIdx > t.PCnt) return;
  const int i = t.PIdx;
  const geo::RecPosition p = geo::RecLatLon(t.PList[i]);
  if (p.lat != 0 && p.lon != 0) {
    st.view.CurLat = p.lat;
    st.view.CurLon = p.lon;
  }
  // The redraw centres on the cursor, so the cursor has to be set first; HookShow follows to put
  // the ring and bottom rows on the fresh map.
  if (st.core.LastCmd != "G") RecentreAndRedraw(st);
  HookShow(st, i);
}

void GotoTrack(Station& st) {
  auto& t = st.tbl;
  t.PIdx = t.TrackIdx >= 0 && t.TrackIdx <= t.PCnt ? t.TrackIdx : 0;
  // On the map, "G" makes GotoStation leave the centre alone. From another page it is cleared
  // again, so the map is redrawn around the station, with Range at most 32.
  st.core.LastCmd = "G";
  if (!OnMap(st)) {
    st.view.Range = std::min(st.view.Range, 32.0f);
    st.core.LastCmd.clear();
  }
  GotoStation(st);
}

void LCmds(Station& st, int i) {
  auto& t = st.tbl;
  if (i < 0 || i > std::min(t.LCnt, kListSize - 1)) return;
  const std::string call10(t.LList[i].cols(1, 10));
  // A negative p means the station has no P-List entry; it is then not shown, and HOME does
  // nothing.
  const int p = FindP(st, call10);
  if (p >= 0) HookShow(st, p);
  const std::string k = Menu(st, "L-LIST HOOKED COMMANDS:   All beacons,  Create posit,  Delete,  HOMEmap");
  // The HOME key arrives as two characters, a zero and the key code. The zero is built by count
  // because a "\0" literal would convert to an empty string.
  const std::string home = std::string(1, '\0') + static_cast<char>(keys::kHome);
  if (k == "D") {
    // Entry 0 is not deleted.
    if (i > 0) {
      // DelL takes no index and works on LIdx, which the lookup inside HookShow may have changed
      // since.
      t.LIdx = i;
      DelL(st);
      RedrawPage(st);
      // The selection goes up with the shortened list, but not above the first list row.
      if (st.pages.listRow > kListTopRow - 1) --st.pages.listRow;
    }
  } else if (k == "H" || k == home) {
    if (p >= 0) {
      t.PIdx = p;
      GotoStation(st);
    }
  } else if (k == "A") {
    ShowStationBcns(st, call10.substr(0, 9));
  } else if (k == "C") {
    // A station that already has a posit is shown instead of getting a second one.
    if (p >= 0) {
      t.PIdx = p;
      GotoStation(st);
    } else {
      AddP(st, call10);
      // AddP leaves the new entry's index in PIdx; it is copied before the redraw calls, and
      // HookIdx is set before HookShow so the entry appears as hooked.
      const int n = t.PIdx;
      maps::ViewRedraw(st);
      StatusLine(st);
      StatusLine2(st);
      t.HookIdx = n;
      HookShow(st, n);
    }
  } else {
    ClearRow(st, PromptRow(st));
  }
}

int FindStation(Station& st) {
  auto& t = st.tbl;
  auto& pg = st.pages;
  const std::string reply = basic::RTrim(Prompt(st, "Enter CALLSIGN or [GridSquare", 12));
  if (reply.empty()) return kFindCancelled;
  // Needs at least three characters after the bracket. A reply that does not parse as a grid
  // square falls through to the callsign search as typed.
  if (reply[0] == '[' && reply.size() > 3) {
    decode::GridFix g = decode::parseGdSq(st, reply + "]", 0, "ABCD      ");
    if (g.valid) {
      st.view.CenLat = g.lat;
      st.view.CenLon = g.lon;
      // Range 100 becomes 64, 200 stays, 1000 becomes 512.
      if (st.view.Range < 128) st.view.Range = 64;
      if (st.view.Range > 512) st.view.Range = 512;
      st.view.CurLat = g.lat;
      st.view.CurLon = g.lon;
      return kFindGrid;
    }
  }
  const std::string want = basic::UCase(reply);
  const size_t n = want.size();
  int li = -1, pi = -1;
  // A match on the first n characters is enough, so "KB1" finds any call that starts so. The loops
  // do not stop at a match: the highest index wins, and entry 0 is not searched.
  for (int i = 1; i <= std::min(t.LCnt, kListSize - 1); ++i)
    if (t.LList[i].cols(1, n) == want) li = i;
  for (int i = 1; i <= std::min(t.PCnt, kListSize - 1); ++i)
    if (t.PList[i].cols(1, n) == want) pi = i;
  // Both are left for FindCommand, -1 where that list had no match.
  t.LIdx = li;
  t.PIdx = pi;
  int result = kFindNone;
  if (!OnMap(st)) {
    // The POSITS page prefers a P-List match; other pages use it when the L-List has none.
    if ((st.pages.Page == Page::Posits && pi > -1) || (li == -1 && pi > -1)) {
      result = kFindPosits;
      // Integer division rounds down to a whole page: if kPageStep were 20, entry 47 would open
      // the page at 40, seven lines below its top.
      pg.positsFirst = pi / kPageStep * kPageStep;
      pg.listRow = pi - pg.positsFirst + kListTopRow - 1;
    } else if (li > -1) {
      const Page page = st.pages.Page;
      result = page == Page::HeardLog ? kFindHeard : page == Page::Digis ? kFindDigis : kFindLatest;
      pg.listFirst = li / kPageStep * kPageStep;
      pg.listRow = li - pg.listFirst + kListTopRow - 1;
    }
  } else if (pi > -1) {
    result = kFindOnMap;
    // A "G" left here would keep GotoStation from centring the map on the station found.
    st.core.LastCmd.clear();
  } else if (li > -1) {
    result = kFindLatestOnly;
  }
  if (result != kFindNone && result != kFindOnMap && result != kFindLatestOnly)
    pg.listRow = std::clamp(pg.listRow, 4, 24);
  if (result == kFindNone) {
    const int r3 = st.core.ScrRows - 3;
    const std::string text = "STATION " + reply + " NOT FOUND!";
    PrintAt(st, r3, 1, text, 15, 0);
    LineUnder(st, r3, 12, 0, static_cast<int>(text.size()) * 8);
    Beep(st);
  }
  return result;
}

void FindCommand(Station& st) {
  auto& t = st.tbl;
  const int result = FindStation(st);
  // Kept because the redraw may change listRow; it is put back once the new page is up.
  const int row = st.pages.listRow;
  switch (result) {
    case kFindGrid:
      maps::ViewRedraw(st);
      StatusLine(st);
      StatusLine2(st);
      break;
    case kFindOnMap:
      // Set outright, not toggled as Enter does, so finding the hooked station keeps it hooked.
      t.HookIdx = t.PIdx;
      GotoStation(st);
      break;
    case kFindPosits:
    case kFindLatest:
    case kFindHeard:
    case kFindDigis:
      // The page named by its command letter, opened where FindStation put it.
      st.core.LastCmd = result == kFindPosits ? "P" : result == kFindHeard ? "H" : result == kFindDigis ? "D" : "L";
      // With full-length lines the LATEST page has no selectable rows, so the found line could not
      // be framed.
      st.pages.fullLines = false;
      RedrawPage(st);
      break;
    case kFindLatestOnly: {
      const int r3 = st.core.ScrRows - 3;
      PrintAt(st, r3, 1, " CALL:  " + std::string(t.LList[t.LIdx].cols(1, 9)) + std::string(24, ' '), 15, 0);
      PrintAt(st, st.core.ScrRows - 1, 1, basic::Left(" Bcn:" + std::string(t.LList[t.LIdx].from(18)), 74), 15, 0);
      break;
    }
    default:
      return;
  }
  // Relies on the four list-page codes being consecutive, 1 to 4.
  if (result >= kFindLatest && result <= kFindPosits) {
    st.pages.listRow = row;
    // Ties the row to the page now on view; otherwise Selectable would forget it at the next key
    // or click.
    st.pages.MarkRowHere();
    RowFrame(st, row, 14);
  }
}

namespace {

bool ListPage(Page page) {
  return page == Page::Latest || page == Page::Posits || page == Page::HeardLog || page == Page::Digis;
}

// Whether the list page on view has lines to select (the LATEST page with full-length lines
// has none: its rows are not one line each). The selection is forgotten when the page or its
// first line changed since.
bool Selectable(Station& st) {
  auto& pg = st.pages;
  if (!ListPage(pg.Page) || (pg.Page == Page::Latest && pg.fullLines)) return false;
  if (!pg.RowBelongsHere()) pg.listRow = 0;
  return true;
}

// The selection frame moves to a row.
void SelectRow(Station& st, int row) {
  auto& pg = st.pages;
  // The old frame must go while listRow still names its row.
  RowFrame(st, pg.listRow, 0);
  pg.listRow = row;
  pg.MarkRowHere();
  RowFrame(st, pg.listRow, 14);
}

int LastListRow(const Station& st) {
  return kListTopRow - 1 + std::max(0, st.pages.lastShown - st.pages.firstShown);
}

}  // namespace

bool ListRowStep(Station& st, int step) {
  if (!Selectable(st)) return false;
  auto& pg = st.pages;
  const int top = kListTopRow - 1;
  // With nothing selected, a step in either direction picks the first line. After that the
  // selection stops at both ends and does not wrap.
  SelectRow(st, pg.listRow == 0 ? top : std::clamp(pg.listRow + step, top, LastListRow(st)));
  return true;
}

RowClick ListRowClick(Station& st, int textRow) {
  if (!ListPage(st.pages.Page)) return kRowNoList;
  const int row = textRow - 1;  // listRow counts the rows above the line
  // Selectable runs first because it may reset listRow, which the next test compares with the
  // clicked row.
  if (!Selectable(st) || row < kListTopRow - 1 || row > LastListRow(st)) return kRowOutside;
  if (row == st.pages.listRow) return kRowWasSelected;
  SelectRow(st, row);
  return kRowSelected;
}

void AutoTrack(Station& st, int entry, bool& moved, float lat, float lon) {
  auto& t = st.tbl;
  const bool forced = moved;
  // Returns with moved still false, so the caller does not redraw.
  if (!forced && !(t.TrackIdx >= 0 && t.TrackIdx == entry)) return;
  moved = false;
  auto& v = st.view;
  // A degree of longitude shrinks with the cosine of the latitude, so the limit widens: at Range
  // 75 and latitude 60 it is 2 degrees, against 0.7 for latitude.
  const float tLon = v.Range / (75 * std::cos(v.CenLat * kPi / 180));
  const float tLat = 0.7f * v.Range / 75;
  float newLat = v.CenLat, newLon = v.CenLon;
  auto sign = [](float x) { return static_cast<float>((x > 0) - (x < 0)); };
  if (std::fabs(v.CenLon - lon) > tLon) {
    moved = true;
    // The centre jumps past the station, leaving it room to travel on. With a limit of 2, centre
    // -73 and station -70, the new centre is -68.4: the station is 1.6 off, inside the limit, so
    // the next call does not move the map again.
    newLon = lon - 0.8f * tLon * sign(v.CenLon - lon);
    newLat = lat;
  } else if (std::fabs(v.CenLat - lat) > tLat) {
    moved = true;
    newLon = lon;
    newLat = lat - 0.8f * tLat * sign(v.CenLat - lat);
  }
  if (moved) {
    v.CenLon = newLon;
    v.CenLat = newLat;
  }
  // Sent whether or not the centre moved.
  if (st.hooks.navOut) st.hooks.navOut(st, entry);
}

// The index of the selected list line, or -1 when the selected row lies outside the lines
// shown.
int SelectedIndex(const Station& st) {
  const auto& pg = st.pages;
  int row = pg.listRow == 0 ? kListTopRow - 1 : pg.listRow;
  // listRow counts from kListTopRow - 1, so that row is firstShown. On an empty page lastShown is
  // below firstShown and the test fails, giving -1.
  const int i = pg.firstShown + row - (kListTopRow - 1);
  return i >= pg.firstShown && i <= pg.lastShown ? i : -1;
}

}  // namespace zova::lists
