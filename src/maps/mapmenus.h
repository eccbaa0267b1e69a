// The map page's menus: MAP commands (M key), with its FEATURES and PLOTS sub-menus.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::maps {

// "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which".
void MapCmdsMenu(Station& st);
// "FEATURES: ...": toggles one feature flag and redraws what it changed.
void FeaturesMenu(Station& st);
// "PLOTS: ...": one of the overlays drawn over the present map.
void PlotsMenu(Station& st);
// The space bar's map redraw ends the borders display first.
void BordersOff(Station& st);

}  // namespace zova::maps
