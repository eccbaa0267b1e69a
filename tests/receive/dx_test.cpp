// A DX cluster node's packets through the receive routine in DX mode: spots and
// announcements into the ALL BEACONS log, spotted stations as objects placed by grid
// square or prefix, the band filter, repeats, talk lines to the messages, the node's
// location replies, the spot listing, and telemetry samples on the TLM page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "dx/dx_table.h"
#include "dx/spot_text.h"
#include "dx/telemetry.h"
#include "geo/geometry.h"
#include "lists/pages.h"
#include "messaging/msg_station.h"
#include "receive/receive.h"

namespace zova {

namespace {

using test::Pad;
using test::SpotText;

const std::string kNode = "W0DXC-2>KA0USR:";

// The messaging station (own call KB1ABC-9, a TNC that records its packets) in DX mode, with
// the committed prefix table, hearing through the whole receive loop.
struct DxStation : test::MsgStation {
  explicit DxStation(bool dxMode = true) {
    auto& s = st();
    s.mode.DxMode = dxMode;
    s.cfg.otherBcns = dxMode;  // DX mode takes in every packet
    test::InstallDxTable(s);
    OpenHourSlot(s, 12);
  }
  void Hear(const std::string& line) {
    tnc->Feed(line + "\r");
    receive::RxLoop(st());
  }
  const Rec80* Entry(const std::string& call) {
    return FindP(st(), Call10(call)) >= 0 ? &st().tbl.PList[st().tbl.PIdx] : nullptr;
  }
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    for (int i = 1; i <= st().tbl.AllCnt; ++i) out.emplace_back(st().tbl.AllBcns[i].trimmed());
    return out;
  }
};

TEST(DxReceive, SpotsAreLoggedAndPlacedByPrefixOrGrid) {
  DxStation s;
  const std::string ja = SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW loud into the midwest");
  const std::string vk = SpotText("VE3XYZ", "21025.0", "VK2ABC", "IOTA OC-001 CW");
  const std::string w5 = SpotText("KA0USR", "144300.0", "W5XYZ", "EM15 meteor scatter");
  const std::string ve = SpotText("K0WIC", "3525.0", "VE7XYZ", "CW working the midwest");
  const std::string ann = "To ALL de W0DXC <2132Z> : 20 m long path to Asia is open now";
  for (const auto& info : {ja, vk, w5, ann, ve}) s.Hear(kNode + info);
  EXPECT_EQ(s.Log(), (std::vector<std::string>{ja, vk, w5, ann, ve}));

  // The node is a station of the LATEST list with its last packet; it has no object.
  ASSERT_GE(FindL(s.st(), Call10("W0DXC-2")), 1);
  EXPECT_EQ(std::string(s.st().tbl.LList[s.st().tbl.LIdx].from(18)).substr(0, ve.size()), ve);
  EXPECT_EQ(s.Entry("W0DXC-2"), nullptr);

  struct Want {
    const char* call;
    char symbol;
    float lat, lon, latSpread, lonSpread;  // longitude west positive
  } wants[] = {
      {"JA1XYZ", 'c', 36, -138, 2, 3},  // Japan, by prefix
      {"VK2ABC", 'i', -24, -132, 2, 3}, // Australia, the IOTA symbol
      {"VE7XYZ", 'c', 51, 123, 2, 3},   // the Canadian call area 7
      // By the grid square EM15, spread by the callsign as every four-character locator.
      {"W5XYZ", 'q', 35 + 30 / 96.0f, 98 - 0.5f - 81 / 32.0f, 0.01f, 0.01f},
  };
  for (const auto& w : wants) {
    const Rec80* r = s.Entry(w.call);
    ASSERT_NE(r, nullptr) << w.call;
    EXPECT_EQ(r->cols(18, 25), "*ByCall/") << w.call;
    EXPECT_EQ(r->col(44), w.symbol) << w.call;
    const geo::RecPosition p = geo::RecLatLon(*r);
    EXPECT_NEAR(p.lat, w.lat, w.latSpread + 0.01f) << w.call;
    EXPECT_NEAR(p.lon, w.lon, w.lonSpread + 0.01f) << w.call;
  }
  EXPECT_EQ(s.Entry("JA1XYZ")->from(45).substr(0, 24), "CW loud into the midwest");

  // A repeated spot is neither logged again nor placed again.
  const Rec80 before = *s.Entry("JA1XYZ");
  s.ts.clock().Advance(120);
  UpdateStamps(s.st());
  s.Hear(kNode + ja);
  EXPECT_EQ(s.st().tbl.AllCnt, 5);
  EXPECT_EQ(*s.Entry("JA1XYZ"), before);
  // A new spot of a station placed by prefix keeps it where it stands.
  s.Hear(kNode + SpotText("W0KS", "14026.0", "JA1XYZ", "still loud"));
  EXPECT_EQ(s.Entry("JA1XYZ")->cols(25, 43), before.cols(25, 43));
  EXPECT_EQ(s.Entry("JA1XYZ")->from(45).substr(0, 10), "still loud");
}

TEST(DxReceive, TheBandFilterLogsEverySpotButPlacesOnlyItsBand) {
  struct Case {
    int filter;
    std::vector<std::string> placed, notPlaced;
  } cases[] = {
      {0, {"W5XYZ", "LU8ABC", "G4ABC", "ZS6ABC"}, {}},
      {1, {"LU8ABC", "G4ABC"}, {"W5XYZ", "ZS6ABC"}},
      {2, {"W5XYZ", "LU8ABC"}, {"G4ABC", "ZS6ABC"}},
  };
  for (const auto& c : cases) {
    DxStation s;
    s.st().cfg.dxBand = c.filter;
    s.Hear(kNode + SpotText("KA0USR", "144300.0", "W5XYZ", "EM15 meteor scatter"));
    s.Hear(kNode + SpotText("K0KS", "28450.0", "LU8ABC", "SSB 10m open to the south"));
    s.Hear(kNode + SpotText("W0KS", "7005.0", "G4ABC", "CW 599 in Kansas"));
    s.Hear(kNode + SpotText("W0KS", "1o106.0", "ZS6ABC", "a frequency that is no number"));
    EXPECT_EQ(s.st().tbl.AllCnt, 4) << c.filter;
    for (const auto& call : c.placed) EXPECT_NE(s.Entry(call), nullptr) << c.filter << " " << call;
    for (const auto& call : c.notPlaced) EXPECT_EQ(s.Entry(call), nullptr) << c.filter << " " << call;
  }
}

TEST(DxReceive, NoisySpotsAreLoggedWithoutObjects) {
  DxStation s;
  const int pCnt = s.st().tbl.PCnt;
  const std::vector<std::string> noisy = {
      SpotText("K3DEMO", "14025.0", "X", "one-character call"),
      SpotText("K3DEMO", "14025.0", "0A1AB", "no prefix covers this call"),
      SpotText("K3DEMO", "14025.0", "JA1:XY", "no callsign"),
      "DX de K3DEMO:",
      "DX de " + std::string(100, '#'),
  };
  for (const auto& info : noisy) s.Hear(kNode + info);
  EXPECT_EQ(s.st().tbl.PCnt, pCnt) << "no entry at 0/0 for a spot without a position";
  EXPECT_EQ(s.st().tbl.AllCnt, 5);
  // A locator that is no place falls back on the prefix.
  s.Hear(kNode + SpotText("K3DEMO", "14025.0", "G4XYZ", "ZZ99 bad square"));
  ASSERT_NE(s.Entry("G4XYZ"), nullptr);
  EXPECT_EQ(s.Entry("G4XYZ")->col(44), 'c');
  EXPECT_NEAR(geo::RecLatLon(*s.Entry("G4XYZ")).lat, 53, 2.01);
}

TEST(DxReceive, ASpotOrLocationOfThisStationLeavesItsOwnEntryAlone) {
  DxStation s;
  const Rec80 own = s.st().tbl.PList[0];
  s.Hear(kNode + SpotText("K3DEMO", "14025.0", "KB1ABC-9", "heard you"));
  s.Hear("W0DXC-2>KB1ABC-9:User           KB1ABC-9");
  s.Hear("W0DXC-2>KB1ABC-9:Location       39 03 N  95 41 W");
  EXPECT_EQ(s.st().tbl.PList[0], own);
  EXPECT_EQ(s.st().tbl.PCnt, 0);
  EXPECT_EQ(s.st().tbl.AllCnt, 1) << "the spot is logged";
}

TEST(DxReceive, ASpotFromAThreeCharacterSpotterIsNoMessage) {
  DxStation s;
  const std::string spot = SpotText("K1A", "14025.0", "JA1XYZ", "CW");
  ASSERT_EQ(spot[9], ':');
  s.Hear(kNode + spot);
  EXPECT_EQ(s.st().msg.MailIdx, 0);
  EXPECT_EQ(s.Log(), std::vector<std::string>{spot});
  EXPECT_NE(s.Entry("JA1XYZ"), nullptr);
}

TEST(DxReceive, TalkLinesReachTheMessagesWithoutAnAckOnTheAir) {
  DxStation s;
  s.Hear("W0DXC-2>KB1ABC-9:KB1ABC-9 de W0KS 2136Z: are you on 14.230 tonight?\a\a");
  auto& m = s.st().msg;
  ASSERT_EQ(m.InCnt, 1);
  EXPECT_EQ(m.InMsg[1], "W0KS     :are you on 14.230 tonight?");
  EXPECT_EQ(s.st().pages.Page, Page::Msgs);
  // A talk line that begins like an ack is text too.
  s.Hear("W0DXC-2>KB1ABC-9:KB1ABC-9 de W0KS 2137Z: ack, see you there");
  ASSERT_EQ(m.InCnt, 2);
  EXPECT_EQ(m.InMsg[2], "W0KS     :ack, see you there");
  EXPECT_EQ(s.Packets(), std::vector<std::string>{}) << "nothing is sent back";
  // Talk between others goes to the MAIL log.
  s.Hear("W0DXC-2>KA0USR:KA0USR de W0KS 2138Z: 73");
  EXPECT_EQ(std::string(m.Mail[m.MailIdx].trimmed()), "W0KS>KA0USR:73");
  EXPECT_EQ(s.st().tbl.AllCnt, 0) << "talk is not a spot";
}

TEST(DxReceive, TheNodesLocationReplyPlacesItsUser) {
  DxStation s;
  s.Hear("W0DXC-2>KB1ABC-9:Location       39 03 N  95 41 W");
  EXPECT_EQ(s.Entry("KA0USR"), nullptr) << "no user is pending";
  s.Hear("W0DXC-2>KB1ABC-9:User           KA0USR  Pat, Topeka");
  s.Hear("W0DXC-2>KB1ABC-9:Location       39 03 N  95 41 W");
  const Rec80* r = s.Entry("KA0USR");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->trimmed()).substr(17), "*DXbase/3903.  N/09541.  W? From Cluster Database");
  EXPECT_EQ(s.st().dx.user, "xxxx");
}

TEST(DxReceive, SpotListingLinesGoToTheStoreWithOrWithoutHeader) {
  DxStation s;
  const std::string l1 = "  14025.0  JA1XYZ             14-Jun-97  2131Z CW loud into the midwest      <K3DEMO>";
  const std::string l2 = "  21025.0  VK2ABC             14-Jun-97  2132Z IOTA OC-001 CW                <VE3XYZ>";
  s.Hear("W0DXC-2>KB1ABC-9:" + l1);
  s.Hear(l2);
  s.Hear(l1);
  ASSERT_EQ(s.st().dx.listCnt, 2);
  EXPECT_EQ(std::string(s.st().tbl.LPath[2].trimmed()), " " + l2.substr(0, 79));
  EXPECT_EQ(s.st().tbl.AllCnt, 0);
  // The digipeater page shows them in DX mode.
  s.st().core.LastCmd = "D";
  lists::ShowDigis(s.st());
  EXPECT_EQ(s.Row(2).substr(4, 38), " DX Active MAIL MESSAGES accumulated  ");
  EXPECT_EQ(s.Row(6), Pad(" " + l1.substr(0, 79), 80));
  EXPECT_EQ(s.Row(7), Pad(" " + l2.substr(0, 79), 80));
  // Outside DX mode such a line is none of the store's.
  DxStation off(false);
  off.Hear(l1);
  EXPECT_EQ(off.st().dx.listCnt, 0);
}

TEST(DxReceive, TheAllPageShowsNewSpotsAsTheyCome) {
  DxStation s;
  lists::ShowAllBcns(s.st());
  EXPECT_EQ(s.Row(2).substr(2, 40), " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ");
  std::vector<std::string> spots;
  for (int i = 0; i < 19; ++i) {
    spots.push_back(SpotText("K3DEMO", std::to_string(14000 + i) + ".0", "JA1XY" + std::string(1, char('A' + i)), "CW"));
    s.Hear(kNode + spots.back());
  }
  EXPECT_EQ(s.Row(6), Pad(spots[0], 80));
  EXPECT_EQ(s.Row(22), Pad(spots[16], 80));
  // Beyond the list area a new line stands two rows above the bottom.
  EXPECT_EQ(s.Row(23), Pad(spots[18], 80));
}

TEST(DxReceive, OutsideDxModeSpotsAreOrdinaryText) {
  DxStation s(false);
  s.st().cfg.otherBcns = true;
  s.Hear(kNode + SpotText("K3DEMO", "14025.0", "JA1XYZ", "CW"));
  EXPECT_EQ(s.Entry("JA1XYZ"), nullptr);
  EXPECT_EQ(s.st().tbl.AllCnt, 0) << "other packets are not logged";
}

TEST(TelemetryReceive, ASampleHeardWhileTheTlmPageIsShownAppearsOnIt) {
  DxStation s(false);
  s.Hear("N0TLM>BEACON:T#001,100,000,000,000,11111");
  dx::TlmPage(s.st(), true);
  EXPECT_EQ(s.Row(7).substr(0, 8), "001 1200");
  s.Hear("N0TLM>BEACON:T#002,150,000,000,000,11111");
  EXPECT_EQ(s.Row(7).substr(0, 15), "002 1200  150  ");
  EXPECT_EQ(s.Row(8).substr(0, 8), "001 1200");
}

}  // namespace
}  // namespace zova
