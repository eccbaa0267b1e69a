// Real-looking traffic through tncsim into the station: positions, objects, a kill, a
// compressed report and plain beacons, checked on the POSITS and LATEST pages.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kTncsim = std::string(ZOVA_BUILD_DIR) + "/tncsim";

// The row of a text dump that starts with text, or "".
std::string RowStarting(const std::string& dump, const std::string& text) {
  auto at = dump.find("\n" + text);
  if (at == std::string::npos) return "";
  return dump.substr(at + 1, 80);
}

TEST(StationDecodes, PositionsObjectsAndBeaconsReachThePages) {
  TempDir tmp;
  auto dir = tmp / "station";
  WriteFile(tmp / "fill.txt", "quit\n");
  ASSERT_EQ(RunZova({"--headless", "--dir", dir.string(), "--script", (tmp / "fill.txt").string()}, tmp), 0);
  std::filesystem::copy_file(std::string(ZOVA_SOURCE_DIR) + "/demo/CFIG71.ZOV", dir / "CFIG71.ZOV",
                             std::filesystem::copy_options::overwrite_existing);
  auto link = tmp / "tnc";
  Process tnc(kTncsim, {"--pty", link.string(), "--feed", "-"}, tmp / "tnc.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << tnc.Output();
  Process zova(ZOVA_BIN, {"--headless", "--dir", dir.string(), "--com1", link.string(), "--script", "-"},
               tmp / "zova.out");
  zova.Send("text " + (tmp / "ready.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "ready.txt"); }, 20)) << zova.Output();

  for (const char* line : {
           "W0KS>ZOVA,RELAY*:!3903.00N/09540.80W-Topeka home station",
           "N0CAR-9>ZOVA,WIDE*:@231234z3830.00N/09700.00W>033/045 moving",
           "K0WIC>ZOVA:SHELTER1 *231234z3842.00N/09736.00Wh Red Cross shelter",
           "K0WIC>ZOVA:ACCIDENT *231234z3900.00N/09648.00W! I-70 blocked",
           "K0WIC>ZOVA:ACCIDENT _231240z3900.00N/09648.00W! cleared",
           "N0OMA>BEACON:Omaha ARC meets Tuesdays",
           "KB0VAN-7>Q5PS6U:\x1c`KKTFc",
           "N0CAR-9>ZOVA,WIDE*:@231236z3831.00N/09701.00W>033/045 moving",
       })
    tnc.Send(std::string(line) + "\n");
  zova.Send("wait 3\nkey P\ntext " + (tmp / "posits.txt").string() + "\nkey L\ntext " +
            (tmp / "latest.txt").string() + "\n");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tmp / "latest.txt"); }, 30)) << zova.Output();

  // POSITS rows: callsign, mark, receive time, then the report as stored from column 18.
  std::string posits = ReadFile(tmp / "posits.txt");
  struct Row {
    const char* start;
    const char* fromCol18;
  } rows[] = {
      {"W0KS      ", "!******/3903.00N/09540.80W-Topeka home station"},
      {"N0CAR-9   ", "@231236z3831.00N/09701.00W>033/045 moving"},
      {"SHELTER1  ", "*231234z3842.00N/09736.00Wh Red Cross shelter"},
      {"ACCIDENT  ", "-231240z3900.00N/09648.00W! cleared"},
      {"KB0VAN-7  ", "3859.11N/07629.11W"},
  };
  for (const auto& r : rows) {
    std::string row = RowStarting(posits, r.start);
    ASSERT_FALSE(row.empty()) << r.start << "\n" << posits;
    EXPECT_NE(row.find(r.fromCol18), std::string::npos) << row;
  }
  EXPECT_EQ(RowStarting(posits, "N0OMA").find("N0OMA"), std::string::npos) << "a plain beacon is no position";

  // LATEST rows: the relaying station under its own call, the beacon, the mobile's comment.
  std::string latest = ReadFile(tmp / "latest.txt");
  EXPECT_NE(RowStarting(latest, "N0OMA     ").find("Omaha ARC meets Tuesdays"), std::string::npos) << latest;
  EXPECT_NE(RowStarting(latest, "K0WIC     ").find("ACCIDENT"), std::string::npos) << latest;
  EXPECT_NE(RowStarting(latest, "N0CAR-9   ").find("moving"), std::string::npos) << latest;
  EXPECT_EQ(RowStarting(latest, "SHELTER1"), "") << "objects are not L-List stations\n" << latest;

  zova.CloseInput();
  EXPECT_EQ(zova.Wait(10), 0) << zova.Output();
}

}  // namespace
}  // namespace zova::e2e
