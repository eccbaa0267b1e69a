// What a DF unit sends (noise, floods, half samples) and what the operator types for a
// bearing, a PHG answer or puts in the CAP chart file. Whatever comes, a reading writes
// well-formed DF fields, a typed bearing is 0..360 or none, the PHG digits are digits, and
// the chart table holds only charts that can be drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/station.h"
#include "df/bearing.h"
#include "df/capgrid.h"
#include "df/dfunit.h"
#include "df/phg.h"
#include "platform/serial.h"
#include "test_station.h"

using namespace zova;

namespace {

// A broken rule traps, which the fuzzer reports as a crash with its input. Each input is used
// whole as bytes from the DF unit, then split into lines that serve as bearings, PHG answers and
// the chart file. One in-memory station serves all inputs; only its DF state is reset for each.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// An empty string fails, so a true result means there is something for std::stoi to read.
bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

void Reading(test::TestStation& ts, const std::string& bytes, bool doppler) {
  Station& st = ts.st();
  auto port = std::make_unique<platform::MemoryPort>();
  auto* p = port.get();
  ts.plat().SetPort(2, std::move(port));
  p->Open("fuzz", 4800, 1024);
  p->Feed(bytes.substr(0, 1000));
  st.cfg.dfUnit = doppler ? 99 : -1;
  st.unit.navCourse = 100;
  st.tbl.PList[0] = Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W-home";
  Rec80 own;
  // Without a reading there is no record to check.
  if (!df::DfPoll(st, 0, 2, own)) return;
  Check(own.col(44) == '\\');
  const std::string f(own.cols(52, 60));
  // Columns 52 to 60 have the form /ddd/n0m/, for example /090/503/: f[1..3] is the bearing, f[5]
  // and f[7] are digits up to 8.
  Check(f[0] == '/' && f[4] == '/' && f[8] == '/' && f[6] == '0');
  // The digit test comes first because std::stoi would throw on other text. North has to be 360;
  // 000 fails.
  Check(Digits(f.substr(1, 3)) && std::stoi(f.substr(1, 3)) >= 1 && std::stoi(f.substr(1, 3)) <= 360);
  Check(f[5] >= '0' && f[5] <= '8' && f[7] >= '0' && f[7] <= '8');
  Check(st.df.pending.size() <= 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::TestStation* ts = new test::TestStation(test::Files::InMemory);
  const std::string text(reinterpret_cast<const char*>(data), size);
  Station& st = ts->st();

  st.df = DfState{};
  // The first byte picks the kind of unit and is also part of the data fed.
  Reading(*ts, text, size > 0 && (data[0] & 1));

  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);

  for (const auto& l : lines) {
    const df::Bearing b = df::ParseBearing(l, 350, -14);
    if (b.kind == df::Bearing::Ok) Check(b.degrees >= 0 && b.degrees <= 360 && df::BearingText(b.degrees).size() == 3);
  }

  df::PhgAnswers a;
  std::string* fields[] = {&a.first, &a.height, &a.gain, &a.direction};
  // With fewer than four lines the remaining answers keep their defaults.
  for (size_t i = 0; i < 4 && i < lines.size(); ++i) *fields[i] = lines[i];
  for (int mode : {0, 1}) {
    const std::string d = df::PhgDigits(mode, a);
    Check(d.size() == 4 && Digits(d));
    Rec80 rec(Call10("N0CALL") + "151200 @151200z3800.00N/07700.00W" + (lines.empty() ? std::string() : lines[0]));
    // The text before it fills 43 columns, so the symbol is the first character of the input's
    // first line. It is read before ApplyPhg changes the record.
    const char sym = rec.col(44);
    df::ApplyPhg(rec, mode, d);
    if (sym != 'l') Check(rec.cols(45, 47) == (mode ? "PHG" : "DFS") && rec.cols(48, 51) == d && rec.col(52) == '/');
  }

  df::LoadCharts(st, lines);
  Check(st.df.capLoaded && st.df.chartCount >= 0 && st.df.chartCount <= DfState::kMaxCharts);
  for (int i = 0; i < st.df.chartCount; ++i) {
    const auto& c = st.df.charts[static_cast<size_t>(i)];
    Check(c.cols >= 1 && c.cols <= 99 && c.rows >= 1 && c.rows <= 99 && c.north <= 90);
    // A point just inside the north-east corner; longitude grows westward. A chart with north 40
    // and east 75 is probed at 39.9, 75.1.
    const float lat = c.north - 0.1f, lon = c.east + 0.1f;
    const int n = df::CellNumber(c, lat, lon);
    Check(n >= 1 && n <= c.cols * c.rows);
    // Charts may overlap, so any chart found will do, not just chart i.
    Check(df::ChartAt(st, lat, lon) >= 0);
  }
  return 0;
}
