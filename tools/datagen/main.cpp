// datagen: rewrites one of the station's reference tables in data/SYSTEM.
//
//   datagen nwsposns   NWS station positions from Debian's libgweather-4-common
//   datagen dxcalls    callsign prefixes from Debian's hamradio-files (its country file,
//                      and its list of active calls to weigh them; call-area centres from
//                      libgweather-4-common)
//   datagen capgrid    CAP grid charts from tools/datagen/sectional-charts.txt
//
// The file is written under a temporary name and renamed over the old one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "datagen.h"

namespace fs = std::filesystem;

namespace {

// Builds one table per run: main picks the table from the first argument, reads its sources whole
// through ReadAll, passes the text through the datagen parsers and line builders, and gives the
// finished lines to WriteLines. Nothing is opened for writing until all lines exist, so a source
// that fails to parse leaves the old table as it was. Errors below main travel as exceptions. The
// exit status is 0 for success or help, 1 for an exception and 2 for a usage error.
const char* kUsage =
    "usage: datagen nwsposns [--locations FILE] [--out FILE]\n"
    "       datagen dxcalls  [--cty FILE] [--calls FILE] [--locations FILE] [--out FILE]\n"
    "       datagen capgrid  [--charts FILE] [--out FILE]\n"
    "  --locations FILE  the weather-location database\n"
    "                    (default /usr/share/libgweather-4/Locations.xml)\n"
    "  --cty FILE        the country file (default /usr/share/hamradio-files/cty.dat)\n"
    "  --calls FILE      active callsigns, which weigh the prefixes when the table is full\n"
    "                    (default /usr/share/hamradio-files/MASTER.SCP)\n"
    "  --charts FILE     the sectional-chart extents (default tools/datagen/sectional-charts.txt)\n"
    "  --out FILE        the table to write (default data/SYSTEM/NWSposns.dat, DXcalls.dat\n"
    "                    or CAPGRID.dat)\n";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path + " (scripts/install-data-deps.sh installs it)");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary file sits beside the target, so the rename stays within one directory. Binary mode
// keeps each line end a single LF.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << '\n';
    // Flushing first brings errors from still-buffered data into the stream state tested next. The
    // enclosing block then closes the file before it is renamed.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) throw std::runtime_error("cannot rename " + tmp + " to " + path + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::cerr << kUsage;
    return argc < 2 ? 2 : 0;
  }
  std::string what = argv[1];
  std::string locations = "/usr/share/libgweather-4/Locations.xml";
  std::string cty = "/usr/share/hamradio-files/cty.dat";
  std::string calls = "/usr/share/hamradio-files/MASTER.SCP";
  std::string charts = "tools/datagen/sectional-charts.txt";
  // Empty means no --out was given; the default depends on the table and is filled in by its
  // branch below.
  std::string out;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Each option takes a value, so this is tested before the name is looked at: an unknown option
    // in last place is reported as lacking a value.
    if (i + 1 >= argc) {
      std::cerr << "datagen: " << a << " needs a value\n" << kUsage;
      return 2;
    }
    // Consumes the value too, so the loop advances in pairs. A repeated option keeps its last
    // value.
    std::string v = argv[++i];
    if (a == "--locations") locations = v;
    else if (a == "--cty") cty = v;
    else if (a == "--calls") calls = v;
    else if (a == "--charts") charts = v;
    else if (a == "--out") out = v;
    else {
      std::cerr << "datagen: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }
  try {
    std::vector<std::string> lines;
    if (what == "nwsposns") {
      if (out.empty()) out = "data/SYSTEM/NWSposns.dat";
      lines = datagen::NwsPosnsLines(datagen::ReadLocations(datagen::ParseXml(ReadAll(locations))));
      std::cout << out << ": " << lines.size() << " stations\n";
    } else if (what == "dxcalls") {
      if (out.empty()) out = "data/SYSTEM/DXcalls.dat";
      auto stations = datagen::ReadLocations(datagen::ParseXml(ReadAll(locations)));
      auto countries = datagen::ReadCty(ReadAll(cty));
      auto active = datagen::ReadCallList(ReadAll(calls));
      lines = datagen::DxCallsLines(countries, stations, active);
      char share[16];
      // The share is a fraction: 0.987 prints as 98.7%.
      std::snprintf(share, sizeof share, "%.1f%%", 100 * datagen::DxPlacedShare(lines, countries, active));
      // The closing END line is not an entry, so 300 lines are reported as 299 entries.
      std::cout << out << ": " << lines.size() - 1 << " entries and END; " << share
                << " of the active calls outside the call areas placed in their own entity\n";
    } else if (what == "capgrid") {
      if (out.empty()) out = "data/SYSTEM/CAPGRID.dat";
      lines = datagen::CapGridLines(datagen::ReadCharts(ReadAll(charts)));
      std::cout << out << ": " << lines.size() << " charts\n";
    } else {
      std::cerr << "datagen: unknown table " << what << "\n" << kUsage;
      return 2;
    }
    // The summary is already printed by now; only the exit status tells whether the table was
    // replaced.
    WriteLines(out, lines);
  } catch (const std::exception& e) {
    std::cerr << "datagen " << what << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
