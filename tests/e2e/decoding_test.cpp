// Real-looking traffic through tncsim into the station: positions, objects, a kill, a
// compressed report and plain beacons, checked on the POSITS and LATEST pages.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

// The row of a text dump that starts with text, or "".
std::string RowStarting(const std::string& dump, const std::string& text) {
  auto at = dump.find("\n" + text);
  if (at == std::string::npos) return "";
  return dump.substr(at + 1, 80);
}

TEST(StationDecodes, PositionsObjectsAndBeaconsReachThePages) {
  TempDir tmp;
  LiveStation s(tmp);
  ASSERT_EQ(s.Start(), "");

  // Reports of the last quarter of an hour.
  const std::string t1 = Ddhhmm(-15 * 60), t2 = Ddhhmm(-13 * 60), t3 = Ddhhmm(-9 * 60);
  for (const std::string& line : {
           std::string("W0KS>ZOVA,RELAY*:!3903.00N/09540.80W-Topeka home station"),
           "N0CAR-9>ZOVA,WIDE*:@" + t1 + "z3830.00N/09700.00W>033/045 moving",
           "K0WIC>ZOVA:SHELTER1 *" + t1 + "z3842.00N/09736.00Wh Red Cross shelter",
           "K0WIC>ZOVA:ACCIDENT *" + t1 + "z3900.00N/09648.00W! I-70 blocked",
           "K0WIC>ZOVA:ACCIDENT _" + t3 + "z3900.00N/09648.00W! cleared",
           std::string("N0OMA>BEACON:Omaha ARC meets Tuesdays"),
           std::string("KB0VAN-7>Q5PS6U:\x1c`KKTFc"),
           "N0CAR-9>ZOVA,WIDE*:@" + t2 + "z3831.00N/09701.00W>033/045 moving",
       })
    s.Hear(line);
  std::string posits = s.Text("posits.txt", "wait 3\nkey P\n");
  std::string latest = s.Text("latest.txt", "key L\n");

  // POSITS rows: callsign, mark, receive time, then the report as stored from column 18.
  struct Row {
    std::string start;
    std::string fromCol18;
  } rows[] = {
      {"W0KS      ", "!******/3903.00N/09540.80W-Topeka home station"},
      {"N0CAR-9   ", "@" + t2 + "z3831.00N/09701.00W>033/045 moving"},
      {"SHELTER1  ", "*" + t1 + "z3842.00N/09736.00Wh Red Cross shelter"},
      {"ACCIDENT  ", "-" + t3 + "z3900.00N/09648.00W! cleared"},
      {"KB0VAN-7  ", "3859.11N/07629.11W"},
  };
  for (const auto& r : rows) {
    std::string row = RowStarting(posits, r.start);
    ASSERT_FALSE(row.empty()) << r.start << "\n" << posits;
    EXPECT_NE(row.find(r.fromCol18), std::string::npos) << row;
  }
  EXPECT_EQ(RowStarting(posits, "N0OMA").find("N0OMA"), std::string::npos) << "a plain beacon is no position";

  // LATEST rows: the relaying station under its own call, the beacon, the mobile's comment.
  EXPECT_NE(RowStarting(latest, "N0OMA     ").find("Omaha ARC meets Tuesdays"), std::string::npos) << latest;
  EXPECT_NE(RowStarting(latest, "K0WIC     ").find("ACCIDENT"), std::string::npos) << latest;
  EXPECT_NE(RowStarting(latest, "N0CAR-9   ").find("moving"), std::string::npos) << latest;
  EXPECT_EQ(RowStarting(latest, "SHELTER1"), "") << "objects are not L-List stations\n" << latest;

  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
