// The hooked commands of the list pages and the INS move.
#include "app/listcmds.h"

#include <algorithm>
#include <string>

#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "core/tables.h"
#include "gps/nmeaout.h"
#include "lists/hooks.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "maps/view.h"
#include "platform/keys.h"
#include "transmit/objects.h"

namespace zova::app {

// Applies commands to a hooked or selected list entry. A click goes from ListClick to ListEnter,
// which turns the selected row into an index and hands it to PCmds on the POSITS page or to LCmds
// on the other list pages, then passes a position entry to NmeaOut. HookMove starts from HookIdx
// instead, which Change and Move in PCmds set after drawing the map. All share the tables in
// st.tbl, where entry 0 is this station's own and -1 means none.
void HookMove(Station& st) {
  auto& t = st.tbl;
  if (t.HookIdx < 0 || t.HookIdx > t.PCnt) return;
  const int i = t.PIdx = t.HookIdx;
  Rec80 work = t.PList[i];
  work.put(26, maps::PlotCur(st));
  // The edit is made on a copy; if the editor returns false, the entry, its timers and the hook
  // are not written here.
  if (!transmit::ObjectEditor(st, work)) return;
  t.PIdx = i;
  if (i != 0) {
    work.put(18, "+");  // a moved station is this station's uplink from now on
  } else {
    st.view.listDefaultView = false;
  }
  lists::PositUpdate(st, i, work);
  const double now = st.Timer();
  t.PTxPer[i] = 5;
  t.PNextTx[i] = now;
  if (i == 0) {
    st.tx.PosPer = 5;
    st.tx.PosNext = now;
  }
  t.HookIdx = -1;
  lists::HookShow(st, i);
}

void PCmds(Station& st, int i) {
  auto& t = st.tbl;
  if (i < 0 || i > std::min(t.PCnt, kListSize - 1)) return;
  lists::HookShow(st, i);
  const std::string k = Menu(st, "CMDS: Alarm, Change, Delete, HOME, Kill, Move, Track, UPlink, #Mark");
  const std::string home = std::string(1, '\0') + static_cast<char>(keys::kHome);
  // Read after the menu has returned, so time spent waiting for the key does not count.
  const double now = st.Timer();
  if (k == "C" || k == "M") {
    maps::ViewRedraw(st);
    StatusLine(st);
    StatusLine2(st);
    t.HookIdx = i;
    lists::HookShow(st, i);
    return;
  }
  if (k == "H" || k == home) {
    t.PIdx = i;
    lists::GotoStation(st);
    return;
  }
  if (k == "D") {
    if (i > 0) {
      DelP(st, i);
      lists::ShowPosits(st);
    }
    return;
  }
  if (k == "K") {
    transmit::KillObject(st, i);
  } else if (k == "#") {
    t.PMark[i] = t.PMark[i] != 0 ? 0 : 1;
  } else if (k == "U") {
    // A toggle that does not restore the old mark: a blank becomes "+", and the next U makes it
    // "*". The entry is made due at once only while uplinks are on.
    if (t.PList[i].cols(18, 18) != "+") {
      t.PList[i].put(18, "+");
      if (st.mode.uplinks) {
        t.PTxPer[i] = 8;
        t.PNextTx[i] = now;
      }
    } else {
      t.PList[i].put(18, "*");
    }
  } else if (k == "T") {
    // One entry at most is tracked: with TrackIdx 4, T on entry 7 moves it to 7, and T there again
    // gives -1.
    t.TrackIdx = t.TrackIdx != i ? i : -1;
  } else if (k == "A") {
    t.AlarmIdx = t.AlarmIdx != i ? i : -1;
    if (t.AlarmIdx < 0) st.wx.alarmHeard = false;
  }
  ClearRow(st, PromptRow(st));
  if (st.pages.Page != Page::Posits) return;
  if (!lists::ReprintPositsRow(st, i)) lists::ShowPosits(st);
}

bool ListEnter(Station& st) {
  auto& pg = st.pages;
  const Page page = pg.Page;
  const bool posits = page == Page::Posits;
  if (!posits && page != Page::Latest && page != Page::HeardLog && page != Page::Digis) return false;
  // A row selected on another page must not pick an entry on this one.
  if (!pg.RowBelongsHere()) pg.listRow = 0;
  const int i = lists::SelectedIndex(st);
  if (i < 0) return true;
  if (posits) {
    PCmds(st, i);
    gps::NmeaOut(st, i);
  } else {
    lists::LCmds(st, i);
    // The navigation display follows the station when it has a position entry.
    if (st.tbl.PIdx >= 0) gps::NmeaOut(st, st.tbl.PIdx);
  }
  return true;
}

bool ListClick(Station& st, int textRow) {
  switch (lists::ListRowClick(st, textRow)) {
    case lists::kRowNoList:
      return false;
    case lists::kRowWasSelected:
      ListEnter(st);
      break;
    case lists::kRowSelected:
    case lists::kRowOutside:
      break;
  }
  return true;
}

}  // namespace zova::app
