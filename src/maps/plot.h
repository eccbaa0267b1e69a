// Drawing the map page: the loaded slot's vectors by class of colour, its label points, the
// frame (scale bar, features-off line, track-memory gauge, lock frame) and the borders of
// every listed map.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::maps {

// Draws the current (or locked) slot as the redraw kind asks: clears the screen for a full
// redraw, shows the slot name, runs the label pass, draws the vectors, then the frame. A key
// pressed while the vectors are drawn stops them and stays waiting as the next command.
void PltLines(Station& st);
// The label pass: every label of the slot whose minimum range is at least the view's range.
void LabelPass(Station& st);
// A label ending just left of the screen point (x, y), s rows higher. A text beginning with
// "$" carries a symbol: its second character is the code and its third the colour.
void LabelAt(Station& st, float x, float y, std::string text, int s);
// The centre cross of every listed map near the view's range and, while the borders display
// is on, the box and name of each. The threshold is first multiplied by `thresholdFactor`
// (F3 halves it, F4 doubles it).
void MapBrdrs(Station& st, float thresholdFactor = 1);
// The letters of the feature flags that are off ("" when all are on).
std::string FeaturesOffLetters(const Station& st);

}  // namespace zova::maps
