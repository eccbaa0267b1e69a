// Position texts and great-circle distance and bearing.
#include <gtest/gtest.h>

#include "geo/geometry.h"

namespace zova {

using namespace zova::geo;

namespace {

TEST(FmtLatLon, DegreesMinutesBlanksAndHemispheres) {
  struct Case {
    float lat, lon;
    const char* latText;
    const char* lonText;
  } cases[] = {
      {38.5f, 76.25f, "3830   N", "07615   W"},
      {38.0f, 76.0f, "3800.00N", "07600.00W"},
      {-33.75f, -151.5f, "3345   S", "15130   E"},
      {-0.5f, 0.5f, "0030   S", "00030   W"},
      {42.0583333f, 71.0291667f, "4203.50N", "07101.75W"},
      {10.125f, 100.015625f, "1007.5 N", "10000.93W"},  // 7.5 leaves a blank; 0.9375 is cut
      {45.001f, 0.0005f, "4500.05N", "00000.03W"},      // below 0.1 minute: the hundredths digit
      {89.99f, 179.99f, "8959.39N", "17959.40W"},       // single precision, cut: 59.39987, 59.40033
      {-10.125f, -0.25f, "1007.5 S", "00015   E"},
      {-34.0f, -138.0f, "3400.00S", "13800.00E"},       // whole degrees south and east
      {-1.0f, -180.0f, "0100.00S", "18000.00E"},
  };
  for (const auto& c : cases) {
    auto t = FmtLatLon(c.lat, c.lon);
    EXPECT_EQ(t.lat, c.latText) << c.lat;
    EXPECT_EQ(t.lon, c.lonText) << c.lon;
    EXPECT_EQ(t.lat.size(), 8u);
    EXPECT_EQ(t.lon.size(), 9u);
  }
}

TEST(GcDist, DistanceAndBearing) {
  struct Case {
    float lat1, lon1, lat2, lon2;
    float nm, bearing;
    float tolerance;
  } cases[] = {
      {38, 77, 37, 77, 60, 180, 0.01f},    // due south, same meridian
      {38, 77, 39, 77, 60, 0, 0.01f},      // due north
      {38, 77, 38, 77, 0, 0, 0.01f},       // the same point
      {0, 0, 0, -1, 60, 90, 0.1f},         // one degree east on the equator (west is positive)
      {0, 0, 0, 1, 60, 270, 0.1f},         // one degree west
      {40.64f, 73.78f, 51.47f, 0.46f, 2989.3f, 51.4f, 1},  // New York to London, north-east
  };
  for (const auto& c : cases) {
    auto r = GcDist(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(r.nm, c.nm, c.tolerance) << c.lat2 << "," << c.lon2;
    EXPECT_NEAR(r.bearing, c.bearing, c.tolerance < 1 ? 0.5f : c.tolerance) << c.lat2 << "," << c.lon2;
  }
}

}  // namespace
}  // namespace zova
