// Placeholders for the plots of the PLOTS menu whose tools are not built yet: until they
// exist the DF, fade, CAP and PHG entries draw nothing. Each goes when the DF and PHG tools
// provide it.
#include "maps/mapcalls.h"

namespace zova {

void DfsPlot(Station&, int) {}
void FadePlot(Station&) {}
void CapGrid(Station&) {}
void PhgPlotOn(Station&) {}

}  // namespace zova
