// Grid-square locators and the national grid reference.
#include "geo/locator.h"

#include <cmath>

#include "core/basic.h"
#include "core/station.h"
#include "geo/geometry.h"

namespace zova::geo {

using basic::Right;

namespace {

float Int(float x) { return static_cast<float>(std::floor(x)); }
// x MOD m on real numbers, the result taking the sign of m (as the locator needs for
// positions south and east).
float Mod(float x, float m) { return x - m * Int(x / m); }

}  // namespace

std::string GridLocator(float lat, float lon) {
  float e = -lon, l = lat;
  std::string loc(6, ' ');
  loc[0] = static_cast<char>(65 + Int((180 + e) / 20));
  loc[1] = static_cast<char>(65 + Int((l + 90) / 10));
  loc[2] = static_cast<char>(48 + Int(Mod(180 + e, 20) / 2));
  loc[3] = static_cast<char>(48 + Int(Mod(l, 10)));
  loc[4] = static_cast<char>(97 + Int(Mod(e + 180, 2) * 12));
  loc[5] = static_cast<char>(97 + Int((l - Int(l)) * 24));
  return loc;
}

std::string OwnLocator(const Station& st) {
  RecPosition p = RecLatLon(st.tbl.PList[0]);
  // An own entry without a position stands where the map is centred.
  if (p.lat == 0 && p.lon == 0) return GridLocator(st.view.CenLat, st.view.CenLon);
  return GridLocator(p.lat, p.lon);
}

std::string NgrText(float lonWest, float lat) {
  if (!(lat >= 49 && lat <= 60 && lonWest >= -2 && lonWest <= 8)) return {};
  // Transverse Mercator of the Ordnance Survey National Grid on the Airy 1830 ellipsoid, in
  // hectometres: semi-axes times the central scale factor, true origin 49 N 2 W.
  const float pi = 3.1415927f;
  const float aF0 = 63750.203f, bF0 = 63537.227f;
  const float e2 = 0.0066705397f, n = 0.0016732203f;
  const float e0 = 4000.0f, n0 = -1000.0f;
  const float phi = lat * pi / 180.0f;
  const float phi0 = 49.0f * pi / 180.0f;
  const float lam = -lonWest * pi / 180.0f;
  const float lam0 = -2.0f * pi / 180.0f;
  const float p = lam - lam0;

  const float s = std::sin(phi), co = std::cos(phi), tn = std::tan(phi);
  const float t2 = tn * tn, t4 = t2 * t2;
  const float w = 1.0f - e2 * s * s;
  const float nu = aF0 / std::sqrt(w);
  const float rho = aF0 * (1.0f - e2) / (w * std::sqrt(w));
  const float eta2 = nu / rho - 1.0f;
  const float n2 = n * n, n3 = n2 * n;
  const float dp = phi - phi0, sp = phi + phi0;
  const float m = bF0 * ((1.0f + n + 1.25f * n2 + 1.25f * n3) * dp -
                         (3.0f * n + 3.0f * n2 + 2.625f * n3) * std::sin(dp) * std::cos(sp) +
                         (1.875f * n2 + 1.875f * n3) * std::sin(2.0f * dp) * std::cos(2.0f * sp) -
                         (35.0f / 24.0f) * n3 * std::sin(3.0f * dp) * std::cos(3.0f * sp));
  const float co3 = co * co * co, co5 = co3 * co * co;
  const float i1 = m + n0;
  const float i2 = nu / 2.0f * s * co;
  const float i3 = nu / 24.0f * s * co3 * (5.0f - t2 + 9.0f * eta2);
  const float i3a = nu / 720.0f * s * co5 * (61.0f - 58.0f * t2 + t4);
  const float i4 = nu * co;
  const float i5 = nu / 6.0f * co3 * (nu / rho - t2);
  const float i6 = nu / 120.0f * co5 * (5.0f - 18.0f * t2 + t4 + 14.0f * eta2 - 58.0f * t2 * eta2);
  const float p2 = p * p, p3 = p2 * p, p4 = p2 * p2, p5 = p4 * p, p6 = p4 * p2;
  const float north = i1 + i2 * p2 + i3 * p4 + i3a * p6;
  const float east = e0 + i4 * p + i5 * p3 + i6 * p5;
  // Whole hectometres: half a hectometre added, then rounded.
  const long ne = basic::Cint(static_cast<double>(basic::Sng(east + 0.5f)));
  const long nn = basic::Cint(static_cast<double>(basic::Sng(north + 0.5f)));

  // The letters of the 500 km and 100 km squares, bottom row first, five to a row.
  static const std::string kLetters = "     VWXYZQRSTULMNOPFGHJKABCDE";
  auto letter = [](long pos) { return pos >= 1 && pos <= 30 ? kLetters[pos - 1] : ' '; };
  const long first = 5 * (static_cast<long>(basic::Int(nn / 5000.0)) + 2) + static_cast<long>(basic::Int(ne / 5000.0)) + 3;
  // Rounded to whole numbers before the remainder (which keeps the dividend's sign).
  const long r = basic::Cint(basic::Sng((nn - 500) / 1000.0f)) % 5 + 1;
  const long c = basic::Cint(basic::Sng((ne - 500) / 1000.0f)) % 5 + 1;
  std::string text;
  text += letter(first);
  text += letter(5 * r + c);
  text += " " + Right(basic::Str(static_cast<float>(ne)), 3) + " " + Right(basic::Str(static_cast<float>(nn)), 3);
  return text;
}

}  // namespace zova::geo
