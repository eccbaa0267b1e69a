// The map view: projection numbers, the tilted view and its altitude scale, the zoom keys,
// cursor steps and the cursor's XOR image and readout (with its deferred refresh), stored
// views, fit-to-all, and both pointers (the serial mouse's packets and the window's events).
#include "maps/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "app/keydispatch.h"
#include "core/station.h"
#include "core/tables.h"
#include "geo/geometry.h"
#include "geo/projection.h"
#include "maps/maps.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::geo;
using namespace zova::maps;
using namespace zova::app;

namespace {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scr = st().scr();
    // The cursor image, as the start-up captures it.
    scr.Circle(4, 3, 4, 14);
    st().view.CursorImg = scr.Get(0, 0, 8, 6);
    scr.Cls();
    SetViewGeometry(st());
    st().pages.Page = Page::Map;
    SetView(38, 77, 64);
  }

  Station& st() { return ts_.st(); }
  ViewState& v() { return ts_.st().view; }
  std::string Row(int r) { return st().scr().TextRow(r); }
  std::string At(int r, int col, size_t len) { return Row(r).substr(col - 1, len); }
  int Pixel(float x, float y) {
    return st().scr().Point(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }

  // The view as a redraw leaves it, without drawing a map.
  void SetView(float lat, float lon, float range) {
    v().CenLat = v().CurLat = lat;
    v().CenLon = v().CurLon = lon;
    v().Range = range;
    v().Scale = 10000 / range;
    v().XFac = 1.3714286f * std::cos(lat / 57.296f);
  }
  float StepPx() { return v().Scale * v().YFac; }

  // A map list with one empty map that covers the world, so that redraws can run.
  void WriteMapList(float range = 64) {
    std::filesystem::create_directories(ts_.dir() / "MAPS");
    std::ofstream(ts_.dir() / "MAPLIST.USA") << "38 , latitude\n77 , longitude\n" << range
                                             << " , range\n0 , none\n* BEGIN *\nWORLD.MAP , 0, 0, 99999\n";
    std::ofstream(ts_.dir() / "MAPS" / "WORLD.MAP")
        << "0\n0\n100\n0\n0\n0\n0\nPlain\n 0,-1\n";
  }
  void LoadMaps() {
    WriteMapList();
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartWithView));
    ASSERT_TRUE(MapRedraw(st()));
  }

  void Key(const std::string& k) {
    ts_.plat().TypeAhead(k);
    ASSERT_TRUE(KeyDispatch(st()));
  }
  // A P-List station at a position given as record text.
  void AddStation(const std::string& call, const std::string& pos) {
    AddP(st(), Call10(call));
    st().tbl.PList[st().tbl.PIdx].put(18, "!******/" + pos + "-");
  }

  test::TestStation ts_;
};

TEST_F(ViewTest, ProjectionAtRange64Latitude38) {
  // 0.1 degree north is 15.6 rows above row 175; 0.1 degree west is 16.9 columns left of 320.
  EXPECT_NEAR(175 - LatToY(st(), 38.1f), 15.625, 0.01);
  EXPECT_NEAR(320 - LonToX(st(), 77.1f), 16.9, 0.05);
}

TEST_F(ViewTest, MapListRangesAreRoundedDownToPowersOfTwo) {
  struct Case {
    float listed, range;
  };
  const Case cases[] = {{100, 64}, {128, 128}, {127.9f, 64}, {8192, 8192}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    WriteMapList(c.listed);
    ASSERT_TRUE(MapReadList(st(), MapListRead::StartNoView));
    EXPECT_EQ(v().Range, c.range);
  }
}

TEST_F(ViewTest, TiltKeepsTheBottomEdgeAndSqueezesTheTopTowardsTheCentre) {
  struct Case {
    bool cga;
    float x, y, tx, ty;
  };
  const Case cases[] = {
      {false, 100, 350, 100, 350},   {false, 320, 0, 320, 262.5},  {false, 0, 0, 160, 262.5},
      {false, 640, 0, 480, 262.5},   {false, 320, 175, 320, 291.6667f},
      {false, 320, 400, 320, 355.1471f},  // below 360 is taken as 360
      {true, 320, 0, 320, 225},      {true, 0, 200, -240, 275},  // the 175 holds on 200 lines too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.cga ? " CGA" : ""));
    st().core.Display = c.cga ? "CGA" : "VGA";
    SetViewGeometry(st());
    float x = c.x, y = c.y;
    TiltXY(st(), x, y);
    EXPECT_NEAR(x, c.tx, 0.01);
    EXPECT_NEAR(y, c.ty, 0.01);
  }
}

TEST_F(ViewTest, TiltKeyRedrawsWithTheAltitudeScaleAndTiltsTheCursor) {
  LoadMaps();
  v().Range = 64;
  Key("y");
  EXPECT_TRUE(v().TiltView);
  EXPECT_EQ(st().pages.Page, Page::Map);
  EXPECT_EQ(At(3, 74, 7), "ALT(ft)");
  // i x Range x 1000 at rows INT(294/14 - i x 4): 21, 17, 13, 9, 5.
  EXPECT_EQ(At(21, 74, 7), "      0");
  EXPECT_EQ(At(17, 74, 7), " 64,000");
  EXPECT_EQ(At(5, 74, 7), "256,000");
  EXPECT_EQ(st().scr().Point(600, 100), 8);
  // The cursor on the centre is drawn at its tilted point: (320, 175) becomes (320, 291.7).
  EXPECT_NEAR(v().CurY, 291.6667, 0.01);
  EXPECT_EQ(Pixel(v().CurX + 4, v().CurY), 14);

  // Altitudes from a million feet on are left out.
  v().Range = 512;
  Key(" ");
  EXPECT_EQ(At(17, 74, 7), "512,000");
  EXPECT_EQ(At(13, 74, 7), "       ");

  Key("Y");
  EXPECT_FALSE(v().TiltView);
  EXPECT_EQ(At(3, 74, 7), "       ");
}

TEST_F(ViewTest, ZoomKeysMultiplyTheRangeAndRecentreOnTheCursor) {
  LoadMaps();
  struct Case {
    std::string key;
    float range, expected;
  };
  const Case cases[] = {
      {keys::Ext(keys::kPgUp), 64, 128},      {keys::Ext(keys::kPgDn), 64, 32},
      {keys::Ext(keys::kCtrlPgUp), 64, 512},  {keys::Ext(keys::kCtrlPgDn), 64, 8},
      {keys::Ext(kZoomEighthScan), 64, 8},    {keys::Ext(keys::kHome), 64, 64},
      {keys::Ext(keys::kPgUp), 8192, 8192},   // 16384 is clamped by the redraw
      {keys::Ext(keys::kPgDn), 0.125f, 0.125f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(keys::Name(c.key) + " at " + std::to_string(c.range));
    SetView(38, 77, c.range);
    st().pages.Page = Page::View;  // a page that is not a list's: the map shows after the zoom
    v().CurLat = 38.25f;
    v().CurLon = 77.5f;
    Key(c.key);
    EXPECT_EQ(v().Range, c.expected);
    EXPECT_FLOAT_EQ(v().CenLat, 38.25f);
    EXPECT_FLOAT_EQ(v().CenLon, 77.5f);
    EXPECT_FLOAT_EQ(v().Scale, 10000 / c.expected);
    EXPECT_EQ(st().pages.Page, Page::Map);
    // The redraw puts the cursor on the new centre and its readout in the corner.
    EXPECT_FLOAT_EQ(v().CurLat, v().CenLat);
    EXPECT_EQ(At(2, 1, 15), " Lat  38 15   N");
  }
  EXPECT_FALSE(ZoomKey(st(), keys::kF1));
  EXPECT_FALSE(ZoomKey(st(), keys::kEnd));
}

TEST_F(ViewTest, PagingKeysScrollAListPageInsteadOfZooming) {
  LoadMaps();
  for (int i = 1; i <= 20; ++i) AddStation("K" + std::to_string(i), "3800.00N/07700.00W");
  Key("p");
  Key(keys::Ext(keys::kPgDn));
  EXPECT_EQ(st().pages.Page, Page::Posits);
  EXPECT_EQ(st().pages.positsFirst, 16);
  EXPECT_EQ(v().Range, 64);
  // Home on a list page goes back to the map, centred on the cursor.
  v().CurLat = 39;
  Key(keys::Ext(keys::kHome));
  EXPECT_EQ(st().pages.Page, Page::Map);
  EXPECT_EQ(v().CenLat, 39);
  EXPECT_EQ(v().Range, 64);
}

TEST_F(ViewTest, CursorKeysStepByFiveOrTwentyPixels) {
  struct Case {
    std::string key;
    float up, left;  // pixels
  };
  const Case cases[] = {
      {keys::Ext(keys::kUp), 5, 0},          {keys::Ext(keys::kDown), -5, 0},
      {keys::Ext(keys::kLeft), 0, 5},        {keys::Ext(keys::kRight), 0, -5},
      {"8", 20, 0},                          {"2", -20, 0},
      {"4", 0, 20},                          {"6", 0, -20},
      {keys::Ext(keys::kShiftUp), 20, 0},    {keys::Ext(keys::kShiftRight), 0, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(keys::Name(c.key));
    for (float range : {64.0f, 2.0f}) {
      SetView(38, 77, range);
      Key(c.key);
      // Both axes turn pixels into degrees with Scale x YFac.
      EXPECT_NEAR(v().CurLat, 38 + c.up / StepPx(), 1e-4);
      EXPECT_NEAR(v().CurLon, 77 + c.left / StepPx(), 1e-4);
    }
  }
  // Off the map page the cursor keys leave the cursor alone.
  st().pages.Page = Page::Latest;
  SetView(38, 77, 64);
  Key(keys::Ext(keys::kUp));
  Key("8");
  EXPECT_EQ(v().CurLat, 38);
}

TEST_F(ViewTest, EscapePutsTheCursorBackOnTheCentre) {
  SetView(38, 77, 64);
  Key(keys::Ext(keys::kLeft));
  Key("8");
  EXPECT_NE(v().CurLat, 38);
  Key(std::string(1, keys::kEsc));
  EXPECT_EQ(v().CurLat, 38);
  EXPECT_EQ(v().CurLon, 77);
  EXPECT_EQ(Pixel(324, 175), 14);
}

TEST_F(ViewTest, CursorIsAnXorImageThatMovesAndTheOldSpotIsRestored) {
  auto& scr = st().scr();
  scr.FillBox(280, 150, 380, 200, 1);  // something of the map under the cursor
  std::string text = PlotCur(st());
  EXPECT_EQ(text, "3800.00N/07700.00W");
  EXPECT_FLOAT_EQ(v().CurX, 320);
  EXPECT_FLOAT_EQ(v().CurY, 175);
  EXPECT_EQ(scr.Point(324, 175), 14 ^ 1);
  EXPECT_EQ(scr.Point(320, 175), 1);  // inside the ring the map shows through
  CursorStep(st(), 20, 0);
  EXPECT_EQ(scr.Point(324, 175), 1);
  EXPECT_NEAR(v().CurX, 320 + 20 * v().XFac / v().YFac, 0.01);  // wider steps across
  EXPECT_EQ(Pixel(v().CurX + 4, 175), 14 ^ 1);
}

TEST_F(ViewTest, ReadoutShowsRangeLatitudeAndLongitude) {
  struct Case {
    float range;
    bool metric;
    float lat, lon;
    std::string row1, row2, row3;
  };
  const Case cases[] = {
      {64, false, 38.5f, 76.25f, " Rng  64 Nmiles ", " Lat  38 30   N", " Lon 076 15   W"},
      {64, true, 38.5f, 76.25f, " Rng 120 Kmetrs ", " Lat  38 30   N", " Lon 076 15   W"},
      {4, true, -33.75f, -151.5f, " Rng  8 Kmetrs ", " Lat  33 45   S", " Lon 151 30   E"},
      {8192, false, 38, 77, " Rng8192 Nmiles ", " Lat  38 00.00N", " Lon 077 00.00W"},
      {8192, true, 38, 77, " Rng5360 Kmetrs ", " Lat  38 00.00N", " Lon 077 00.00W"},
      {0.125f, false, 38, 77, " Rng.125 Nmiles ", " Lat  38 00.00N", " Lon 077 00.00W"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row1);
    SetView(38, 77, c.range);
    v().Metric = c.metric;
    v().CurLat = c.lat;
    v().CurLon = c.lon;
    PlotCur(st());
    EXPECT_EQ(At(1, 1, c.row1.size()), c.row1);
    EXPECT_EQ(At(2, 1, 15), c.row2);
    EXPECT_EQ(At(3, 1, 15), c.row3);
  }
  // The readout box in colour 12 round rows 1-3.
  int h = st().scr().CellHeight();
  EXPECT_EQ(st().scr().Point(123, 20), 12);
  EXPECT_EQ(st().scr().Point(60, 3 * h - 1), 12);
  EXPECT_EQ(st().scr().Point(124, 20), 0);
}

TEST_F(ViewTest, CursorOffTheScreenIsNotDrawnButItsReadoutIs) {
  SetView(38, 77, 64);
  PlotCur(st());
  v().CurLat = 40;  // 2 degrees north: far above the top row
  std::string text = PlotCur(st());
  EXPECT_EQ(text, "4000.00N/07700.00W");
  EXPECT_EQ(At(2, 1, 15), " Lat  40 00.00N");
  EXPECT_LT(v().CurY, 3);
  EXPECT_EQ(st().scr().Point(324, 175), 0);  // the old image was erased
  // Back on the screen: drawn, and nothing was left where it could not be drawn.
  v().CurLat = 38;
  PlotCur(st());
  EXPECT_EQ(st().scr().Point(324, 175), 14);
}

TEST_F(ViewTest, ReadoutWaitsUntilTheKeysPause) {
  PlotCur(st());
  ASSERT_EQ(At(2, 1, 15), " Lat  38 00.00N");
  Key("8");  // 20 pixels north: 0.128 degree, 7.68 minutes (cut to 7.67 in single precision)
  EXPECT_TRUE(v().cursorActive);
  EXPECT_EQ(At(2, 1, 15), " Lat  38 00.00N");  // the image moved, the text waits
  EXPECT_EQ(Pixel(v().CurX + 4, v().CurY), 14);
  ts_.clock().Advance(0.05);
  EXPECT_FALSE(KeyDispatch(st()));
  EXPECT_TRUE(v().cursorActive);
  ts_.clock().Advance(0.06);
  EXPECT_FALSE(KeyDispatch(st()));
  EXPECT_FALSE(v().cursorActive);
  EXPECT_EQ(At(2, 1, 15), " Lat  38 07.67N");
  EXPECT_EQ(Pixel(v().CurX + 4, v().CurY), 14);  // redrawing did not erase it

  // A call that is not a key press refreshes at once.
  ts_.clock().Advance(1);
  v().CurLat = 38.5f;
  PlotCur(st());
  EXPECT_FALSE(v().cursorActive);
  EXPECT_EQ(At(2, 1, 15), " Lat  38 30   N");
}

TEST_F(ViewTest, ViewMemoriesSaveAndRecall) {
  LoadMaps();
  struct Case {
    std::string reply;
    int stored;  // memory that takes the view, 0 = none
  };
  const Case cases[] = {{"3", 3}, {"9", 9}, {"4", 0}, {"1", 0}, {"", 0}, {"7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE("reply " + c.reply);
    for (int n : {3, 5, 7, 9}) v().ViewMem[n] = {};
    SetView(41.5f, 75.25f, 16);
    ts_.plat().TypeAhead(c.reply.empty() ? "\r" : c.reply);
    if (!c.reply.empty()) ts_.plat().TypeAhead("\r");
    ViewSave(st());
    for (int n : {3, 5, 7, 9}) {
      const auto& m = v().ViewMem[n];
      if (n == c.stored) {
        EXPECT_EQ(m.lat, 41.5f);
        EXPECT_EQ(m.lon, 75.25f);
        EXPECT_EQ(m.range, 16);
      } else {
        EXPECT_EQ(m.lat, 0) << n;
      }
    }
  }
  // Digit 7 recalls the memory; digit 5, empty, changes nothing and draws nothing.
  SetView(30, 90, 512);
  st().pages.Page = Page::Posits;
  Key("5");
  EXPECT_EQ(v().CenLat, 30);
  EXPECT_EQ(v().Range, 512);
  EXPECT_EQ(st().pages.Page, Page::Posits);
  Key("7");
  EXPECT_EQ(v().CenLat, 41.5f);
  EXPECT_EQ(v().CenLon, 75.25f);
  EXPECT_EQ(v().Range, 16);
  EXPECT_EQ(st().pages.Page, Page::Map);
  // Memory 1 holds the map list's default.
  Key("1");
  EXPECT_EQ(v().CenLat, 38);
  EXPECT_EQ(v().Range, 64);
  // End: the start view, even an empty one.
  v().HomeView = {42, 71, 32};
  Key(keys::Ext(keys::kEnd));
  EXPECT_EQ(v().CenLat, 42);
  EXPECT_EQ(v().CenLon, 71);
  EXPECT_EQ(v().Range, 32);
}

TEST_F(ViewTest, FitAllFramesEveryPositionedStation) {
  LoadMaps();
  struct Case {
    std::string name;
    std::vector<std::string> positions;
    float range, cenLat, cenLon;
  };
  const Case cases[] = {
      // 1 degree by 1 degree: b = 1 + 60 x 0.5 = 31, the next power of two 32.
      {"square degree", {"3800.00N/07700.00W", "3900.00N/07800.00W", "3830.00N/07730.00W"}, 32, 38.5f, 77.5f},
      // Wide: w = 2 beats 1.3 x h, b = 1 + 36 x 2 = 73.
      {"wide", {"3800.00N/07500.00W", "3812.00N/07900.00W"}, 128, 38.1f, 77},
      // One station: b = 1 gives 2. A station without a position is left out.
      {"single", {"4000.00N/10500.00W", "0000.00N/00000.00W"}, 2, 40, 105},
      // East and south are negative; b = 16 exactly goes on to the power above, 32.
      {"south east", {"3330.00S/15100.00E", "3400.00S/15130.00E"}, 32, -33.75f, -151.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    st().tbl.PCnt = 0;
    int n = 0;
    for (const auto& p : c.positions) AddStation("K" + std::to_string(++n), p);
    // The own station is never part of it.
    st().tbl.PList[0].put(18, "!******/6000.00N/01000.00E-");
    SetView(10, 10, 8192);
    Key(keys::Ext(keys::kF9));
    EXPECT_EQ(v().Range, c.range);
    EXPECT_NEAR(v().CenLat, c.cenLat, 1e-4);
    EXPECT_NEAR(v().CenLon, c.cenLon, 1e-4);
    EXPECT_EQ(st().pages.Page, Page::Map);
  }
  // No station with a position: the view stays.
  st().tbl.PCnt = 0;
  SetView(10, 10, 256);
  FitAll(st());
  EXPECT_EQ(v().CenLat, 10);
  EXPECT_EQ(v().Range, 256);
}

// The serial pointer on the second port.
class MouseTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    auto port = std::make_unique<platform::MemoryPort>();
    port_ = port.get();
    ASSERT_EQ(port->Open("mouse", 1200, 1024), 0);
    ts_.plat().SetPort(2, std::move(port));
    st().core.port2Com = 2;
    st().cfg.mouse = true;
  }
  // A packet: buttons and the motion counts (-256..255 with the high bits in the first byte).
  static std::string Packet(bool left, bool right, int dx, int dy) {
    int ux = dx & 255, uy = dy & 255;
    int b1 = 192 + (left ? 32 : 0) + (right ? 16 : 0) + ((uy >> 6) << 2) + (ux >> 6);
    return {static_cast<char>(b1), static_cast<char>(128 + (ux & 63)), static_cast<char>(128 + (uy & 63))};
  }
  platform::MemoryPort* port_ = nullptr;
};

TEST_F(MouseTest, PacketsDecodeToMotionAndButtons) {
  PlotCur(st());  // the cursor on the centre, away from the readout corner
  struct Case {
    std::string bytes;
    std::string key;
    int dx, dy;
  };
  const Case cases[] = {
      {Packet(false, false, 10, 5), "", 10, 5},
      {Packet(false, false, -4, -1), "", -4, -1},
      {Packet(false, false, 100, -100), "", 100, -100},
      {"\xC0\xBF\x80", "", 63, 0},
      {"\xC3\xBC\x80", "", -4, 0},  // dx high bits 3: 252 - 256
      {Packet(false, false, 3, 0) + Packet(false, false, 4, -2), "", 7, -2},  // all waiting packets add up
      {std::string("\x85") + Packet(false, false, 1, 1), "", 1, 1},           // a stray byte is skipped
      {Packet(true, false, 30, 30), "\r", 0, 0},                              // a button has no motion
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    v().mouseFlush = false;
    port_->Feed(c.bytes);
    MouseReport r = MouseRead(st());
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.dx, c.dx);
    EXPECT_EQ(r.dy, c.dy);
    EXPECT_EQ(port_->Waiting(), 0);
  }
}

TEST_F(MouseTest, MotionMovesTheCursorAndAClickBecomesAKey) {
  PlotCur(st());
  port_->Feed(Packet(false, false, 20, -10));
  KeyDispatch(st());
  EXPECT_NEAR(v().CurLon, 77 - 20 / StepPx(), 1e-4);
  EXPECT_NEAR(v().CurLat, 38 + 10 / StepPx(), 1e-4);

  // A left click away from the readout is Enter; after it what waits is dropped once.
  port_->Feed(Packet(true, false, 0, 0));
  KeyDispatch(st());
  EXPECT_EQ(st().core.LastKey, "\r");
  port_->Feed(Packet(false, false, 50, 50));
  KeyDispatch(st());
  EXPECT_NEAR(v().CurLon, 77 - 20 / StepPx(), 1e-4);
  port_->Feed(Packet(false, false, 0, 10));
  KeyDispatch(st());
  EXPECT_NEAR(v().CurLat, 38, 1e-4);

  // Left in the readout corner gives "P": the POSITS page.
  v().CurLat = 38.9f;
  v().CurLon = 78.5f;
  PlotCur(st());
  ASSERT_LT(v().CurX, 104);
  ASSERT_LT(v().CurY, 42);
  port_->Feed(Packet(true, false, 0, 0));
  KeyDispatch(st());
  EXPECT_EQ(st().pages.Page, Page::Posits);

  // Right off the map page is Home: back to the map centred on the cursor.
  LoadMaps();
  st().pages.Page = Page::Posits;
  v().CurLat = 38.5f;
  port_->Feed(Packet(false, true, 0, 0));
  KeyDispatch(st());  // the first call drops what followed the last click
  port_->Feed(Packet(false, true, 0, 0));
  KeyDispatch(st());
  EXPECT_EQ(st().pages.Page, Page::Map);
  EXPECT_EQ(v().CenLat, 38.5f);
}

TEST_F(MouseTest, ZoomBarZoomsByTheCursorColumn) {
  struct Case {
    float x, factor;
  };
  const Case cases[] = {{100, 1.0f / 32}, {223, 1.0f / 32}, {224, 1.0f / 16}, {248, 1.0f / 16},
                        {249, 1.0f / 8},  {296, 1.0f / 4},  {320, 0.5f},      {321, 1},
                        {344, 1},         {345, 2},         {392, 4},         {416, 8},
                        {440, 16},        {441, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SetView(38, 77, 64);
    v().zoomBar = true;
    v().mouseFlush = false;
    v().zoomLat = 38.25f;
    v().zoomLon = 76.5f;
    v().CurX = c.x;
    port_->Feed(Packet(true, false, 0, 0));
    MouseReport r = MouseRead(st());
    EXPECT_EQ(r.key, keys::Ext(keys::kHome));
    EXPECT_FLOAT_EQ(v().Range, 64 * c.factor);
    EXPECT_FALSE(v().zoomBar);
    EXPECT_EQ(v().CurLat, 38.25f);
    EXPECT_EQ(v().CurLon, 76.5f);
  }
}

TEST_F(MouseTest, RightButtonOpensTheZoomBarOverTheMap) {
  LoadMaps();
  PlotCur(st());
  ASSERT_EQ(st().scr().Point(324, 175), 14);
  port_->Feed(Packet(false, true, 0, 0));
  KeyDispatch(st());
  EXPECT_TRUE(v().zoomBar);
  EXPECT_EQ(At(12, 27, 29), "ZOOM .1 .2 .5  1  2  4  8  16");
  EXPECT_EQ(st().scr().Point(194, 160), 14);
  EXPECT_EQ(st().scr().Point(448, 154), 14);
  EXPECT_EQ(st().scr().Point(324, 175), 0);  // the cursor image is off the screen
  // Move right by 40 pixels of longitude steps (to column 320 + 40 x XFac) and click: x2.
  port_->Feed(Packet(false, false, 40, 0));
  KeyDispatch(st());  // dropped: it came after the click
  port_->Feed(Packet(false, false, 40, 0));
  KeyDispatch(st());
  EXPECT_EQ(st().scr().Point(static_cast<int>(std::lround(v().CurX)) + 4, 175), 14);
  ASSERT_GT(v().CurX, 344);
  ASSERT_LE(v().CurX, 368);
  port_->Feed(Packet(true, false, 0, 0));
  KeyDispatch(st());
  EXPECT_EQ(v().Range, 128);
  EXPECT_EQ(v().CenLat, 38);
  EXPECT_EQ(v().CenLon, 77);
  EXPECT_EQ(At(12, 27, 29), std::string(29, ' '));
}

TEST_F(ViewTest, WindowMouseDragsTheCursorAndClicksAsKeys) {
  struct Case {
    bool tilt;
    int x, y;
  };
  const Case cases[] = {{false, 400, 100}, {false, 50, 300}, {true, 400, 300}, {true, 100, 340}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.tilt ? " tilted" : ""));
    SetView(38, 77, 64);
    v().TiltView = c.tilt;
    // A drag (the window reports moves only with the left button held): only the last
    // position of a run counts.
    ts_.plat().mouse().push_back({platform::MouseEvent::Move, 10, 10});
    ts_.plat().mouse().push_back({platform::MouseEvent::Move, c.x, c.y});
    EXPECT_FALSE(KeyDispatch(st()));
    EXPECT_TRUE(ts_.plat().mouse().empty());
    EXPECT_NEAR(v().CurX, c.x, 0.05);
    EXPECT_NEAR(v().CurY, c.y, 0.05);
    EXPECT_EQ(Pixel(v().CurX + 4, v().CurY), 14);
    PlotCur(st());  // leave the screen clean for the next case
    v().CurLat = 90;
    PlotCur(st());
  }
  v().TiltView = false;

  // A left click in the readout corner is "P"; a right click opens the zoom bar where the
  // pointer is, and a left click on the bar zooms round that point.
  ts_.plat().mouse().push_back({platform::MouseEvent::LeftDown, 50, 20});
  ASSERT_TRUE(KeyDispatch(st()));
  EXPECT_EQ(st().pages.Page, Page::Posits);
  LoadMaps();
  SetView(38, 77, 64);
  ts_.plat().mouse().push_back({platform::MouseEvent::RightDown, 400, 100});
  KeyDispatch(st());
  EXPECT_TRUE(v().zoomBar);
  const float lat = v().CurLat, lon = v().CurLon;
  ts_.plat().mouse().push_back({platform::MouseEvent::Move, 260, 160});
  ts_.plat().mouse().push_back({platform::MouseEvent::LeftDown, 260, 160});
  KeyDispatch(st());
  EXPECT_EQ(st().core.LastKey, keys::Ext(keys::kHome));
  EXPECT_EQ(v().Range, 8);
  EXPECT_FLOAT_EQ(v().CenLat, lat);
  EXPECT_FLOAT_EQ(v().CenLon, lon);
}

TEST_F(ViewTest, TheWheelZoomsTheMapAndPagesAList) {
  struct Case {
    Page page;
    platform::MouseEvent::Kind kind;
    std::string key;  // what it is taken for
    float range;      // the map's range after it
  };
  using platform::MouseEvent;
  const Case cases[] = {
      {Page::Map, MouseEvent::WheelUp, keys::Ext(keys::kPgDn), 32},     // forward: in
      {Page::Map, MouseEvent::WheelDown, keys::Ext(keys::kPgUp), 128},  // back: out
      {Page::Posits, MouseEvent::WheelUp, keys::Ext(keys::kPgUp), 64},
      {Page::Posits, MouseEvent::WheelDown, keys::Ext(keys::kPgDn), 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << PageName(c.page) << " " << c.kind);
    SetView(38, 77, 64);
    st().pages.Page = c.page;
    st().core.LastCmd = c.page == Page::Map ? " " : "P";
    ts_.plat().mouse().push_back({c.kind, 320, 175});
    ASSERT_TRUE(KeyDispatch(st()));
    EXPECT_EQ(st().core.LastKey, c.key);
    EXPECT_EQ(v().Range, c.range);
  }
}

}  // namespace
}  // namespace zova
