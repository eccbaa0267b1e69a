// What the map page asks of the DF and propagation tools: the plots of the PLOTS menu.
#pragma once

namespace zova {

struct Station;

// The DF signal-strength plot over the map: which 0 not-heard only, 1 the heard strengths,
// 2 all strengths and then the not-heard ones.
void DfsPlot(Station& st, int which);
// The fade-point plot over the map.
void FadePlot(Station& st);
// The CAP grid over the map, with the chart cells round the cursor numbered.
void CapGrid(Station& st);
// Switches PHG plotting on; the overlay redraw that follows draws the coverage circles.
void PhgPlotOn(Station& st);

}  // namespace zova
