// Position texts and great-circle distance.
#include "geo/geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"

namespace zova::geo {

namespace {

char Upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

// One coordinate: degrees padded to `width` digits, five characters of minutes, the letter.
std::string Coordinate(float value, int width, char positive, char negative) {
  float d = std::floor(value);
  float m;
  float shown;
  char letter = positive;
  if (d >= 0) {
    m = (value - d) * 60;
    shown = d;
  } else if (d == value) {
    // A whole number of degrees south or east: its floor is itself, so the general rule
    // below would show one degree less and 60 minutes.
    m = 0;
    shown = -d;
    letter = negative;
  } else {
    m = 60 * (d + 1 - value);
    shown = -(d + 1);
    letter = negative;
  }
  std::string deg = basic::NumText(shown);
  deg = std::string(width, '0') + deg;
  deg = deg.substr(deg.size() - width);
  std::string min;
  if (m < 0.1f) {
    // "00.0" and the hundredths digit (cut, like every other digit of the minutes).
    int hundredths = static_cast<int>(std::floor(static_cast<double>(m) * 100 + 1e-6));
    min = "00.0" + std::to_string(std::clamp(hundredths, 0, 9));
  } else {
    std::string t = basic::NumText(m);
    if (m < 1) t = "00" + t;
    else if (m < 10) t = "0" + t;
    t += "     ";
    min = t.substr(0, 5);
  }
  return deg + min + letter;
}

}  // namespace

LatLonText FmtLatLon(float lat, float lon) {
  return {Coordinate(lat, 2, 'N', 'S'), Coordinate(lon, 3, 'W', 'E')};
}

DistBearing GcDist(float lat1, float lon1, float lat2, float lon2) {
  const double k = 57.295826;
  double a1 = lat1 / k, a2 = lat2 / k, o1 = lon1 / k, o2 = lon2 / k;
  double cosC = std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos(o2 - o1);
  cosC = std::clamp(cosC, -1.0, 1.0);
  double sinC = std::sqrt(1 - cosC * cosC);
  DistBearing r;
  if (lon1 == lon2) {
    r.nm = static_cast<float>(std::fabs(lat1 - lat2) * 60);
    r.bearing = lat2 >= lat1 ? 0 : 180;
    return r;
  }
  if (sinC == 0) return r;
  r.nm = static_cast<float>((M_PI / 2 - std::atan(cosC / sinC)) * k * 60);
  double d = (std::sin(a2) - std::sin(a1) * cosC) / (std::cos(a1) * sinC);
  d = std::clamp(d, -1.0, 1.0);
  double b = std::fabs(d) >= 1 ? (d > 0 ? 0 : 180) : (M_PI / 2 - std::atan(d / std::sqrt(1 - d * d))) * k;
  r.bearing = static_cast<float>(std::sin(o2 - o1) > 0 ? 360 - b : b);
  return r;
}

RecPosition RecLatLon(const Rec80& rec) {
  RecPosition p;
  p.type = rec.col(18);
  p.symbol = rec.col(44);
  double lat = basic::Val(rec.cols(26, 27)) + basic::Val(rec.cols(28, 32)) / 60;
  if (Upper(rec.col(33)) == 'S') lat = -lat;
  double lon = basic::Val(rec.cols(35, 37)) + basic::Val(rec.cols(38, 42)) / 60;
  if (Upper(rec.col(43)) == 'E') lon = -lon;
  p.lat = basic::Sng(lat);
  p.lon = basic::Sng(lon);
  return p;
}

}  // namespace zova::geo
