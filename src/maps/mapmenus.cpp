// MAP commands, FEATURES and PLOTS menus.
#include "maps/mapmenus.h"

#include <string>
#include <utility>

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "maps/maps.h"
#include "maps/overlay.h"
#include "maps/plot.h"
#include "maps/view.h"
#include "platform/canvas.h"
#include "symbols/units.h"

namespace zova::maps {

namespace {

// The redraw request, with the redraw kind and choice given for this one redraw only.
void Redraw(Station& st, int kind, bool keepChoice) {
  auto& m = st.map;
  m.RedrawKind = kind;
  m.keepChoice = keepChoice;
  ViewRedraw(st);
  // MapRedraw clears both as well, but clearing them here keeps either from leaking into a later
  // redraw, whatever ViewRedraw did.
  m.RedrawKind = 0;
  m.keepChoice = false;
}

// Altmap and Overlay: the map that fitted before the chosen one takes its place.
void AltMap(Station& st, bool over) {
  auto& m = st.map;
  // Keeping the choice stops MapRedraw from calling MapChoose, which would overwrite both entries;
  // a second use therefore swaps back. While a slot is locked, the locked map is drawn whichever
  // entry is chosen.
  std::swap(m.chosen, m.altChosen);
  // Only kind 0 makes PltLines clear the screen, so kind 2 draws the other map's lines on top of
  // the present ones.
  Redraw(st, over ? 2 : 0, true);
}

// LockSlot is -1 when unlocked, else the slot that redraws use instead of choosing by view. The
// frame matches the one Frame draws and stops above the last text row: 25 rows of 14 pixels give a
// bottom of 24 * 14 = 336.
void LockToggle(Station& st) {
  auto& m = st.map;
  const int bottom = (st.core.ScrRows - 1) * st.scr().CellHeight();
  if (m.LockSlot < 0) {
    m.LockSlot = m.CurSlot;
    st.scr().Box(1, 1, 639, bottom, 15);
  } else {
    m.LockSlot = -1;
    st.scr().Box(1, 1, 639, bottom, 0);
  }
}

void Tint(Station& st) {
  if (st.scr().Height() < 350) return;  // the 200-line display keeps its colours
  st.sym.tinted = !st.sym.tinted;
  // Changing palette entry 0 recolours the background at once; the full redraw that follows in
  // FeaturesMenu lets LabelAt switch its text between colours 15 and 8.
  st.scr().SetPalette(0, st.sym.tinted ? 15 : platform::DefaultEgaColour(0));
}

bool IsLeaveKey(const std::string& k) {
  return k.size() != 1 || k[0] == '\r' || k[0] == 27;
}

}  // namespace

void MapCmdsMenu(Station& st) {
  auto& m = st.map;
  std::string k = Menu(st, "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which");
  if (IsLeaveKey(k)) return;
  switch (k[0]) {
    case 'A':
      AltMap(st, false);
      break;
    case 'B':
      m.bordersShown = true;
      m.hierarchy = false;
      MapBrdrs(st);
      break;
    case 'C':
      MapListChange(st);
      break;
    case 'F':
      FeaturesMenu(st);
      break;
    case 'H':
      // Both flags outlast this call, so later redraws repeat the display until BordersOff;
      // hierarchy makes MapBrdrs fill the boxes of maps with ranges below 4096.
      m.bordersShown = true;
      m.hierarchy = true;
      MapBrdrs(st);
      break;
    case 'L':
      LockToggle(st);
      break;
    case 'O':
      AltMap(st, true);
      break;
    case 'P':
      PlotsMenu(st);
      break;
    case 'S':
      ViewSave(st);
      break;
    case 'W': {
      const auto& sl = m.slot[m.LockSlot >= 0 ? m.LockSlot : m.CurSlot];
      PrintAt(st, 1, 54, "  Drawing  " + sl.name);
      break;
    }
    default:
      break;
  }
}

void FeaturesMenu(Station& st) {
  auto& f = st.map.feat;
  std::string k = Menu(st, "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint");
  if (IsLeaveKey(k)) return;
  PrintAt(st, 1, 18, std::string(63, ' '));
  ClearRow(st, st.core.ScrRows);
  // Switching calls, headings or labels on can draw over the present map, but switching them off
  // needs the screen cleared, hence Full. An unknown key also ends in a full redraw.
  enum { Full, Units, Labels } redraw = Full;
  switch (k[0]) {
    case 'A':
      f.all = !f.all;
      if (f.all) {
        f.borders = f.calls = f.headings = f.labels = f.roads = f.water = f.m = true;
        f.dim = false;
      } else {
        // Borders, calls and headings keep their settings here. While f.all is off, PltLines draws
        // no vectors, even if roads or water is switched on again.
        f.labels = f.roads = f.water = f.m = false;
      }
      break;
    case 'B':
      f.borders = !f.borders;
      break;
    case 'C':
      f.calls = !f.calls;
      if (f.calls) redraw = Units;
      break;
    case 'D':
      f.dim = !f.dim;
      break;
    case 'H':
      f.headings = !f.headings;
      if (f.headings) redraw = Units;
      break;
    case 'L':
      f.labels = !f.labels;
      if (f.labels) redraw = Labels;
      break;
    case 'R':
      f.roads = !f.roads;
      break;
    case 'W':
      f.water = !f.water;
      break;
    case 'T':
      Tint(st);
      break;
    case 'M':
      f.m = !f.m;
      break;
    default:
      break;
  }
  if (redraw == Units) symbols::DrawAllUnits(st);
  else if (redraw == Labels) LabelPass(st);
  else Redraw(st, 0, false);
}

void PlotsMenu(Station& st) {
  std::string k = Menu(st, "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs");
  if (IsLeaveKey(k)) return;
  switch (k[0]) {
    // The CAP grid, the DF strength plots (Heard, NotHrd), the fade plot and the PHG
    // coverage are the DF and propagation tools, above the maps.
    case 'C':
    case 'D':
    case 'H':
    case 'N':
    case 'F':
    case 'P':
      // The hook may be unset, and then these keys do nothing.
      if (st.hooks.plot) st.hooks.plot(st, k[0]);
      break;
    case 'G':
      GridOverlay(st);
      break;
    case 'R':
      RangeRings(st);
      break;
    default:
      break;
  }
}

// Clears flags only, so it must run before the redraw that is to drop the borders.
void BordersOff(Station& st) {
  st.map.bordersShown = false;
  st.map.hierarchy = false;
}

}  // namespace zova::maps
