// The DX cluster and telemetry through the real program: a cluster node's spots, an
// announcement, a talk line and a spot listing heard through tncsim in DX mode, shown on the
// ALL page, as objects on the POSITS page and the map, on the message page and on the DX
// message list; and telemetry samples with their four description messages on the TLM page.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::string Pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

// A spot line as the node lays it out (the frequency ends in column 24).
std::string SpotText(const std::string& spotter, const std::string& freq, const std::string& call,
                     const std::string& comment, const std::string& time) {
  std::string s = "DX de " + spotter + ":";
  s += std::string(24 - s.size() - freq.size(), ' ') + freq + "  ";
  return s + Pad(call, 13) + Pad(comment, 31) + time;
}

// The row of a text dump that starts with text, "" when none does.
std::string RowStarting(const std::string& dump, const std::string& text) {
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(text, 0) == 0) return row;
  return "";
}

class DxLive : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(s_.Start(), ""); }
  std::string After(const std::string& script) { return s_.Text("t" + std::to_string(n_++) + ".txt", script); }
  // Takes the text layer after the script until done() holds for it (or the time is up).
  std::string Until(const std::string& script, const std::function<bool(const std::string&)>& done,
                    double seconds = 30) {
    std::string dump;
    WaitUntil([&] { return done(dump = After(script)); }, seconds);
    return dump;
  }

  TempDir tmp_;
  LiveStation s_{tmp_};
  int n_ = 0;
};

TEST_F(DxLive, SpotsTalkAndTheListingInDxMode) {
  // DX mode on (SETUP, Modes, DX), and its Morse announcements off again (CONTROLS, cW).
  const std::string on = After("key ALT-S\nkey m\nkey d\nkey c\nkey w\nkey d\n");
  ASSERT_NE(Row(on, 24).find("| *DX* "), std::string::npos) << on;
  ASSERT_NE(Row(on, 24).find("| cw "), std::string::npos) << on;

  const std::string ja = SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW loud into the midwest", "2131Z");
  const std::string xe = SpotText("W0DEN", "50125.0", "XE2ABC", "DL74 Es opening", "2134Z");
  const std::string vk = SpotText("VE3XYZ", "21025.0", "VK2ABC", "IOTA OC-001 CW", "2132Z");
  const std::string ann = "To ALL de W0DXC <2132Z> : 20 m long path to Asia is open now";
  for (const auto& info : {ja, xe, vk, ann, ja}) s_.Hear("W0DXC-2>KA0USR:" + info);
  // The HF filter (alt-F, H) keeps a 144 MHz spot off the map; a 28 MHz one is placed.
  std::string all = Until("key A\n", [&](const std::string& d) { return Row(d, 9) == Pad(ann, 80); });
  ASSERT_EQ(Row(all, 9), Pad(ann, 80)) << all;
  After("key ALT-F\nkey h\n");
  const std::string w5 = SpotText("KA0USR", "144300.0", "W5XYZ", "EM15 meteor scatter", "2132Z");
  const std::string lu = SpotText("K0KS", "28450.0", "LU8ABC", "SSB 10m open to the south", "2131Z");
  s_.Hear("W0DXC-2>N0DEMO:" + w5);
  s_.Hear("W0DXC-2>KA0USR:" + lu);

  all = Until("key A\n", [&](const std::string& d) { return Row(d, 11) == Pad(lu, 80); });
  EXPECT_EQ(Row(all, 2).substr(2, 40), " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ") << all;
  EXPECT_EQ(Row(all, 2).substr(59, 17), " HF  spots only! ") << all;
  EXPECT_EQ(Row(all, 4).rfind("DX de SPOTTER    FREQ     DX STATION   COMMENTS", 0), 0u) << all;
  const std::vector<std::string> logged = {ja, xe, vk, ann, w5, lu};  // the repeated spot once
  for (size_t i = 0; i < logged.size(); ++i) EXPECT_EQ(Row(all, 6 + static_cast<int>(i)), Pad(logged[i], 80)) << i;
  EXPECT_EQ(Row(all, 12), std::string(80, ' '));

  // The objects: by prefix (Japan), by grid square (DL74, with the square's symbol), with the
  // IOTA symbol; the 144 MHz station has none.
  const std::string posits = After("key P\n");
  const std::string jaRow = RowStarting(posits, "JA1XYZ");
  ASSERT_FALSE(jaRow.empty()) << posits;
  EXPECT_EQ(jaRow.substr(17, 8), "*ByCall/") << jaRow;
  EXPECT_EQ(jaRow.substr(29, 4), ".  N") << jaRow;
  EXPECT_EQ(jaRow.substr(39, 5), ".  Ec") << jaRow;
  EXPECT_EQ(jaRow.substr(44, 24), "CW loud into the midwest") << jaRow;
  const std::string xeRow = RowStarting(posits, "XE2ABC");
  EXPECT_EQ(xeRow.substr(17, 27), "*ByCall/2429.  N/10454.  Wq") << posits;
  EXPECT_EQ(RowStarting(posits, "VK2ABC").substr(43, 1), "i") << posits;
  EXPECT_FALSE(RowStarting(posits, "LU8ABC").empty()) << posits;
  EXPECT_TRUE(RowStarting(posits, "W5XYZ").empty()) << posits;

  // On the map they stand with their callsigns.
  const std::string map = After("key SPACE\n");
  EXPECT_NE(map.find("JA1XY"), std::string::npos) << map;
  EXPECT_NE(map.find("XE2ABC"), std::string::npos) << map;
  EXPECT_EQ(map.find("W5XYZ"), std::string::npos) << map;

  // A talk line to this station reaches the message page, and nothing answers it on the air.
  s_.Hear("W0DXC-2>N0DEMO:N0DEMO de W0KS 2136Z: are you on 14.230 tonight?\a\a");
  const std::string msgs = Until("key R\n", [](const std::string& d) {
    return !RowStarting(d, "Fm W0KS     :are you on 14.230 tonight?").empty();
  });
  EXPECT_FALSE(RowStarting(msgs, "Fm W0KS     :are you on 14.230 tonight? ").empty()) << msgs;
  EXPECT_EQ(s_.LogText().find("W0KS     :ack"), std::string::npos) << s_.LogText();

  // A spot listing, its first line in a packet and the others without a header, lands on the
  // DX message list, sorted once the channel has been quiet a while.
  const std::string l1 = "  14025.0  JA1XYZ             14-Jun-97  2131Z CW loud into the midwest      <K3DEMO>";
  const std::string l2 = "  21025.0  VK2ABC             14-Jun-97  2132Z IOTA OC-001 CW                <VE3XYZ>";
  const std::string l3 = "  28450.0  LU8ABC             14-Jun-97  2131Z SSB 10m open to the south     <K0KS>";
  s_.Hear("W0DXC-2>N0DEMO:" + l1 + "\n" + l2 + "\n" + l3);
  const std::string list = Until("key D\n", [&](const std::string& d) { return Row(d, 6) == Pad(" " + l3, 80).substr(0, 80); }, 60);
  EXPECT_EQ(Row(list, 2).substr(4, 38), " DX Active MAIL MESSAGES accumulated  ") << list;
  EXPECT_EQ(Row(list, 6), Pad(" " + l3, 80).substr(0, 80)) << list;
  EXPECT_EQ(Row(list, 7), Pad(" " + l2, 80).substr(0, 80)) << list;
  EXPECT_EQ(Row(list, 8), Pad(" " + l1, 80).substr(0, 80)) << list;
  EXPECT_EQ(s_.End(), 0) << s_.zova().Output();
}

TEST_F(DxLive, TelemetryPageShowsScaledLabelledSamples) {
  // The telemetry station describes its channels in messages to itself, which this station
  // reads in the MAIL log, and sends its samples as beacons.
  s_.Hear("N0TLM>BEACON:N0TLM    :PARM.Vbat,Temp,Wind,Rain,Gust,Door,Pwr,Heat,Fan,Alarm");
  s_.Hear("N0TLM>BEACON:N0TLM    :UNIT.volts,degF,mph,in,mph,open,mains,on,run,set");
  s_.Hear("N0TLM>BEACON:N0TLM    :EQNS.0,0.1,0,0,1,-40,0,0.5,0,0.01,0,0,0,2,0");
  s_.Hear("N0TLM>BEACON:N0TLM    :BITS.10111,WEATHER{3");
  s_.Hear("N0TLM>BEACON:T#012,138,112,030,020,11111");
  s_.Hear("N0TLM>BEACON:T#013,141,012,035,000,00000");
  s_.Hear("N0TLM>BEACON:T#014 no comma: no sample");
  const std::string page = Until("key ALT-T\n", [](const std::string& d) { return Row(d, 8).rfind("012 ", 0) == 0; });
  EXPECT_EQ(Row(page, 2).substr(2, 27), " ZOVA TELEMETRY FOR WEATHER") << page;
  EXPECT_EQ(Row(page, 4), "SER TIME Vbat     Temp     Wind   Rain   Gust   Door   Pwr    Heat   Fan  Alarm ") << page;
  EXPECT_EQ(Row(page, 5), "         volts    degF     mph    in     mph    BIT    BIT    BIT    BIT  BIT   ") << page;
  EXPECT_EQ(Row(page, 6), "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----  ") << page;
  // Newest first, each value scaled by its equation; a bit shows its text when it equals its
  // sense (bit 2's is 0), else dots. The time is the hour and minute the sample came.
  const std::string newest = Row(page, 7), older = Row(page, 8);
  EXPECT_EQ(newest.substr(0, 4) + newest.substr(8),
            "013   14.1    -28       17.5   0      0     ...    mains  ...    ...  ...   ") << page;
  EXPECT_EQ(older.substr(0, 4) + older.substr(8),
            "012   13.8     72       15     4      40    open   ...    on     run  set   ") << page;
  bool stamped = false;
  for (int t = -5; t <= 120 && !stamped; ++t) stamped = newest.substr(4, 4) == Ddhhmm(t).substr(2, 4);
  EXPECT_TRUE(stamped) << newest;
  EXPECT_EQ(Row(page, 9), std::string(80, ' ')) << page;
  EXPECT_EQ(s_.End(), 0) << s_.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
