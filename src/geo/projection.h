// The projection of the map view: latitude and longitude onto the screen (the flat view and
// the tilted one) and the screen geometry of the display type that the projection uses.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::geo {

// Screen geometry of the display type: YCen, YFac and RowPx from Display and ScrRows.
void SetViewGeometry(Station& st);
// Projection (longitude positive west): x grows to the east, y to the south.
float LonToX(const Station& st, float lon);
float LatToY(const Station& st, float lat);
// The tilted view: transforms a projected screen point in place. Points further up the map
// converge towards column 320 and are squeezed into the lower part of the screen.
void TiltXY(const Station& st, float& x, float& y);

}  // namespace zova::geo
