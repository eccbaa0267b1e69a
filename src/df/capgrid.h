// The CAP grid: the quarter-degree cells of the aeronautical sectional charts, numbered per
// chart, as search teams name them. The charts come from "SYSTEM\CAPGRID.dat" (read once);
// the overlay draws the 7.5- and 15-minute lines over the map and numbers the cells of the
// chart under the cursor.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/station.h"

namespace zova::df {

// One chart record of 24 characters: columns 1-3 the identifier, 8-12 the north edge in
// degrees, 14-18 the east edge in degrees west, 20-21 the columns and 23-24 the rows of
// cells. False for a record that is not one (blank identifier, a field without its number,
// edges off the globe, no cells).
bool ParseChart(std::string_view record, DfState::Chart& chart);
// The chart table from the file's lines: its first 38 records, damaged ones left out.
void LoadCharts(Station& st, const std::vector<std::string>& lines);
// The file's lines (none when it is missing: the error trap has said so).
std::vector<std::string> ReadCapFile(Station& st);
// The charts, read from the file the first time they are needed.
void LoadCapGrid(Station& st);

// The first chart (in file order) whose cells hold the point (longitude west positive), or
// -1 when none does.
int ChartAt(const Station& st, float lat, float lon);
// The number of the cell of chart i that holds the point: 1, 2, 3 ... row by row from the
// north-west corner; 0 when the point is outside it.
int CellNumber(const DfState::Chart& chart, float lat, float lon);
// How a cell number is written: right-aligned in 2 characters, a third one for cell 100 and
// above (charts have up to 32 x 18 cells).
std::string CellLabel(int number);

// CapGrid, PLOTS CAP: with Range 64 or less the grid lines (15-minute lines solid, the
// 7.5-minute lines between them dotted while Range is 16 or less), then on the map page the
// outline of the chart under the cursor, its cell numbers where the cells are wide enough to
// hold them, and " CAP " + chart + cell of the cursor on row 4.
void CapGrid(Station& st);

}  // namespace zova::df
