// The CAP grid: the chart records and the table read once, the chart and cell under a point
// (overlapping charts give the first in file order), how cell numbers are written, and the
// overlay's lines, outline, numbers and readout.
#include "df/capgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "df/df_station.h"
#include "core/screen.h"
#include "geo/projection.h"

namespace zova::test {
namespace {

void PutCapFile(TestStation& ts, const std::string& text) { ts.files().Put("SYSTEM/CAPGRID.dat", text); }

std::string CommittedFile() {
  std::ifstream in(std::string(ZOVA_SOURCE_DIR) + "/data/SYSTEM/CAPGRID.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CapCharts, RecordsAndDamagedRecords) {
  DfState::Chart c;
  ASSERT_TRUE(df::ParseChart("ALB       36   102 28 16", c));
  EXPECT_EQ(c.id, "ALB");
  EXPECT_EQ(c.north, 36);
  EXPECT_EQ(c.east, 102);
  EXPECT_EQ(c.cols, 28);
  EXPECT_EQ(c.rows, 16);
  ASSERT_TRUE(df::ParseChart("GRB    48.25    85 32 17", c));
  EXPECT_FLOAT_EQ(c.north, 48.25f);
  for (const char* bad : {"", "          36   102 28 16", "ALB            102 28 16", "ALB       36   102    16",
                          "ALB       36   102 28", "ALB       36   102 00 16", "ALB      136   102 28 16",
                          "ALB       36   102 2x 16", "ALB       36   102 -1 16", "ALB   36 102 28 16"})
    EXPECT_FALSE(df::ParseChart(bad, c)) << bad;
}

using CapTest = DfTest;

TEST_F(CapTest, TheCommittedTableAndOverlappingCharts) {
  PutCapFile(ts_, CommittedFile());
  df::LoadCapGrid(st());
  const auto& d = st().df;
  ASSERT_EQ(d.chartCount, 38);
  EXPECT_EQ(d.charts[0].id, "ALB");
  struct Case {
    float lat, lon;
    const char* chart;
  };
  const Case cases[] = {
      {38.5f, 97.5f, "ICT"},
      {35.9f, 105.0f, "ALB"},  // also in Denver's chart: the first in the file
      {35.9f, 116.0f, "LAS"},  // also in Los Angeles'
      {37.0f, 84.5f, "LUK"},   // also in St Louis'
      {21.0f, 157.0f, "SHI"},
      {50.0f, 10.0f, ""},
  };
  for (const auto& c : cases) {
    const int i = df::ChartAt(st(), c.lat, c.lon);
    EXPECT_EQ(i < 0 ? "" : d.charts[static_cast<size_t>(i)].id, c.chart) << c.lat << " " << c.lon;
  }
}

TEST_F(CapTest, TheFileIsReadOnceMissingOrDamaged) {
  ts_.files().PutFolder("SYSTEM");
  df::LoadCapGrid(st());
  EXPECT_EQ(Row(25).rfind("SYSTEM\\CAPGRID.dat-NotFound", 0), 0u);
  EXPECT_EQ(st().df.chartCount, 0);
  // Put there afterwards, it is not read on every plot; nor said missing again.
  PutCapFile(ts_, CommittedFile());
  ClearRow(st(), 25);
  df::LoadCapGrid(st());
  df::CapGrid(st());
  EXPECT_EQ(st().df.chartCount, 0);
  EXPECT_EQ(Row(25), std::string(80, ' '));

  TestStation other(Files::InMemory);
  PutCapFile(other, "ALB       36   102 28 16\r\nATL  damaged\r\n\r\nBIL       49   101 32 18\r\nshort");
  df::LoadCapGrid(other.st());
  ASSERT_EQ(other.st().df.chartCount, 2);
  EXPECT_EQ(other.st().df.charts[1].id, "BIL");
}

TEST(CapCells, NumbersRowByRowFromTheNorthWestCorner) {
  DfState::Chart c;
  ASSERT_TRUE(df::ParseChart("ICT       40    97 28 16", c));
  EXPECT_EQ(df::CellNumber(c, 39.9f, 103.9f), 1);     // north-west corner
  EXPECT_EQ(df::CellNumber(c, 39.9f, 97.1f), 28);     // north-east
  EXPECT_EQ(df::CellNumber(c, 39.6f, 103.9f), 29);    // second row
  EXPECT_EQ(df::CellNumber(c, 36.1f, 97.1f), 448);    // south-east: 28 x 16
  EXPECT_EQ(df::CellNumber(c, 38.5f, 97.5f), 195);
  EXPECT_EQ(df::CellNumber(c, 41.0f, 100.0f), 0);
  EXPECT_EQ(df::CellLabel(5), " 5");
  EXPECT_EQ(df::CellLabel(42), "42");
  EXPECT_EQ(df::CellLabel(576), "576");
}

class CapOverlayTest : public CapTest {
 protected:
  // The view centred just off a 15-minute line inside the Wichita chart, the cursor there.
  void View(float range) {
    SetView(st(), range);
    auto& v = st().view;
    v.CenLat = 38.54f;
    v.CenLon = 97.46f;
    v.cosLat = std::cos(v.CenLat / 57.296f);
    v.XFac = 1.3714286f * v.cosLat;
    v.CurLat = v.CenLat;
    v.CurLon = v.CenLon;
    cv().Cls();
    PutCapFile(ts_, CommittedFile());
    df::CapGrid(st());
  }
  // Pixels of colour 13 along a row or column, and whether they fall on the dotted
  // pattern's steps (one pixel in four from the line's start; the lines crossing it aside).
  int Lit(bool row, int at, bool* dotted = nullptr) {
    int n = 0, off = 0;
    const int end = row ? 640 : cv().Height();
    for (int k = 0; k < end; ++k) {
      if ((row ? At(k, at) : At(at, k)) != 13) continue;
      ++n;
      if (k % 4 != 3) ++off;
    }
    if (dotted) *dotted = off * 10 < n;
    return n;
  }
  int Y(float lat) { return int(std::lround(geo::LatToY(st(), lat))); }
  int X(float lon) { return int(std::lround(geo::LonToX(st(), lon))); }
};

TEST_F(CapOverlayTest, AtRange8The15MinuteLinesAreSolidAndThe75MinuteLinesDotted) {
  View(8);
  bool dotted = false;
  EXPECT_GT(Lit(true, Y(38.5f)), 600) << "15 minutes: solid";
  EXPECT_GT(Lit(true, Y(38.625f), &dotted), 120);
  EXPECT_TRUE(dotted) << "7.5 minutes: dotted";
  EXPECT_GT(Lit(false, X(97.5f)), 300);
  EXPECT_GT(Lit(false, X(97.375f), &dotted), 60);
  EXPECT_TRUE(dotted);
  EXPECT_LT(Lit(true, Y(38.5f) + 20), 20) << "between the lines only the crossing ones";
}

TEST_F(CapOverlayTest, TheLinesByRange) {
  struct Case {
    float range;
    bool quarter, eighth;
  };
  for (const Case c : {Case{16, true, true}, Case{32, true, false}, Case{64, true, false}, Case{128, false, false}}) {
    View(c.range);
    EXPECT_EQ(Lit(true, Y(38.5f)) > 500, c.quarter) << c.range;
    EXPECT_EQ(Lit(true, Y(38.625f)) > 100, c.eighth) << c.range;
  }
}

TEST_F(CapOverlayTest, TheChartUnderTheCursorIsOutlinedAndItsCellsNumbered) {
  View(32);
  EXPECT_EQ(Row(4).substr(0, 13), " CAP ICT 167 ");
  // The cursor's cell and its neighbours, where the label puts them: ending just left of the cell's middle + 8 pixels, on the middle's text row.
  struct Cell {
    int number;
    float lat, lon;  // the cell's middle
  };
  const Cell cells[] = {{167, 38.625f, 97.375f}, {168, 38.625f, 97.125f}, {139, 38.875f, 97.375f},
                        {194, 38.375f, 97.625f}};
  for (const auto& c : cells) {
    const std::string label = df::CellLabel(c.number);
    const int row = (Y(c.lat) + 14) / 14;
    const int col = static_cast<int>(std::floor((geo::LonToX(st(), c.lon) + 8) / 8 - label.size()));
    EXPECT_EQ(Row(row).substr(size_t(col - 1), label.size()), label) << c.number;
  }
  // The outline: the chart's east edge (97 W) in its colour.
  EXPECT_EQ(At(X(97.0f), Y(38.3f)), 11);
  // At range 128 a cell is too narrow for three digits: the readout alone names it.
  View(128);
  EXPECT_EQ(Row(4).substr(0, 13), " CAP ICT 167 ");
  EXPECT_EQ(cv().TextDump().find("168"), std::string::npos);
}

TEST_F(CapOverlayTest, OutsideEveryChartOnlyTheLines) {
  SetView(st(), 16);
  st().view.CurLat = 50;
  st().view.CurLon = 10;
  PutCapFile(ts_, CommittedFile());
  df::CapGrid(st());
  EXPECT_EQ(Row(4).find("CAP"), std::string::npos);
  EXPECT_GT(Lit(true, Y(38.0f)), 600);
}

}  // namespace
}  // namespace zova::test
