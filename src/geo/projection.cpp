// Projection numbers of the map view.
#include "geo/projection.h"

#include "core/station.h"

namespace zova::geo {

void SetViewGeometry(Station& st) {
  auto& v = st.view;
  if (st.core.Display == "CGA") {
    v.YCen = 100;
    v.YFac = 0.5714286f;
  } else {
    v.YCen = 175;
    v.YFac = 1;
  }
  v.RowPx = (st.core.ScrRows == 43 ? 8 : 14) * v.YFac;
}

float LonToX(const Station& st, float lon) {
  return (st.view.CenLon - lon) * st.view.Scale * st.view.XFac + 320;
}

float LatToY(const Station& st, float lat) {
  return (st.view.CenLat - lat) * st.view.Scale * st.view.YFac + st.view.YCen;
}
void TiltXY(const Station& st, float& x, float& y) {
  const auto& v = st.view;
  // With a YFac of 1, k2 is 700, so this cap keeps k2 - y at 340 or more and the division below
  // finite. Then y = 0 becomes 262.5 and y = 360 about 355.1.
  if (y > 360) y = 360;
  float k2 = 700 * v.YFac;
  float k1 = v.YFac * (k2 * 350) / 4;
  float yt = k1 / (k2 - y) + 175;
  x = 640 - yt * (320 / v.YCen) + (yt - v.YCen) * x / v.YCen;
  y = yt;
}

}  // namespace zova::geo
