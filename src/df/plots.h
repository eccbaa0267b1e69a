// The DF plots over the map: the signal-strength plot of the stations' DFS groups, the fade
// points (objects dropped where a signal fades, with the bisectors that meet near the
// transmitter), and the PLOTS menu's entries of the DF and propagation tools.
#pragma once
#include <string>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::df {

// DfsPlot: every P-List station whose columns 45-47 are "DFS", as a filled circle of its
// strength (column 48). which 0: only the not-heard ones (strength 0); 1: the heard ones,
// weakest first so that the stronger (smaller) circles lie on top; otherwise the heard ones
// and then the not-heard ones. A PHG plot after it leaves the DFS groups out.
void DfsPlot(Station& st, int which);

// The name of fade point `point` (0..9) of pass `pass` (0..25, "A".."Z") in the time
// bracket `bracket` (3 characters): "(" + bracket + ")" + letter + digit + 3 blanks.
std::string FadeName(const std::string& bracket, int pass, int point);
// The working record of a fade point at the own position: the name, the time stamps, the
// own position, the symbol "o" and "Fade point".
Rec80 FadeRecord(const Station& st, const std::string& name);
// FadePoint (F5 on the map page): "New pass configuration (Y/N)?  (N)"; Y starts the next
// pass (and its time bracket), then the next point of the pass is entered as an object.
void FadePoint(Station& st);
// FadePlot, PLOTS FadeDF: a ring round every fade point, and for every two points of one
// pass the line between them, a ring at its middle and the perpendicular through it.
void FadePlot(Station& st);

// A PLOTS entry of the DF and propagation tools: C the CAP grid, D the heard DF strengths,
// H all of them, N the not-heard ones, F the fade plot, P the PHG circles. Drawn over the map
// (which is drawn first when another page is on view). The station's plot hook.
void PlotEntry(Station& st, char key);

}  // namespace zova::df
