// The SETUP menus: the configuration save with its extension, each MODES key with the TNC
// initialisation it causes, OTHER SETUP and GPS OPTNS entries, the digipeater alias.
#include "files/setup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;

namespace {

using test::TestStation;

// A station with its own call set, files in memory and a TNC port that records what is sent to it.
// Tests queue keys, call a menu, and then ask Initialised whether the MYCALL command for KB1ABC
// went out.
struct SetupStation {
  TestStation ts{test::Files::InMemory};
  platform::MemoryPort* tnc = nullptr;
  SetupStation() {
    auto& s = ts.st();
    BuildOwnRecords(s, "KB1ABC");
    tnc = ts.AttachTnc();
    ts.files().Put("SYSTEM/initTAPR.tnc", "* none\r\n");
  }
  Station& st() { return ts.st(); }
  void Keys(const std::string& keys) {
    for (char c : keys) ts.plat().TypeAhead(std::string(1, c));
  }
  // Whether the TNC was initialised since the last look.
  bool Initialised() { return tnc->TakeWritten().find("MYCALL KB1ABC\r") != std::string::npos; }
};

TEST(Setup, SaveTakesTheExtensionTyped) {
  struct Case {
    const char* reply;
    const char* ext;
    const char* file;
  };
  // The extension has three characters: a leading slash is dropped, a shorter one is filled with
  // blanks and a longer one is cut, so "GPSX" gives GPS.
  const Case cases[] = {
      {"", "ZOV", "CFIG71.ZOV"},
      {"/HF", "HF ", "CFIG71.HF"},  // a blank fills the extension; the file has none
      {"GPSX", "GPS", "CFIG71.GPS"},
  };
  for (const auto& c : cases) {
    SetupStation s;
    s.st().view.CenLat = 40;
    s.st().view.Range = 32;
    s.Keys(std::string(c.reply) + "\r");
    SaveConfig(s.st());
    EXPECT_EQ(s.st().cfg.cfgExt, c.ext) << c.reply;
    EXPECT_TRUE(s.ts.files().Text(c.file)) << c.reply;
    // Saving the configuration also makes the view shown at that moment the home view.
    EXPECT_EQ(s.st().view.HomeView.lat, 40) << c.reply;
    EXPECT_EQ(s.st().view.HomeView.range, 32) << c.reply;
    EXPECT_EQ(ConfigExtension(c.reply), c.ext);
  }
}

TEST(Setup, ModesKeysAndTheTncInitialisationTheyCause) {
  struct Case {
    char key;
    bool init;
    bool (*on)(const Station&);
  };
  // The init column says whether the key must send the TNC its commands again. Some keys set more
  // than one thing: G also turns on the beacons to others, and D moves the map to latitude 15.
  const Case cases[] = {
      {'A', false, [](const Station& s) { return s.mode.AmtorMode; }},
      {'N', true, [](const Station& s) { return s.mode.AltNet; }},
      {'G', true, [](const Station& s) { return s.mode.GridMode && s.mode.GridRx && s.cfg.otherBcns; }},
      {'I', true, [](const Station& s) { return s.mode.IgnoreMode && !s.mode.DxMode; }},
      {'S', true, [](const Station& s) { return s.mode.SpaceMode; }},
      {'V', false, [](const Station& s) { return s.mode.NetRole == -1; }},
      {'M', false, [](const Station& s) { return s.mode.NetRole == 1; }},
      {'D', false, [](const Station& s) { return s.mode.DxMode && s.mode.morseOn && s.view.CenLat == 15; }},
  };
  for (const auto& c : cases) {
    SetupStation s;
    ModeKey(s.st(), c.key);
    EXPECT_TRUE(c.on(s.st())) << c.key;
    EXPECT_EQ(s.Initialised(), c.init) << c.key;
    // The same key switches the mode off. For V and M this means that NetRole leaves -1 or 1, and
    // for D that the map leaves latitude 15.
    ModeKey(s.st(), c.key);  // and off again
    EXPECT_FALSE(c.on(s.st())) << c.key;
  }
}

TEST(Setup, DxModeOffReturnsHomeAndClearsTheHeardDirectlyMarks) {
  SetupStation s;
  auto& st = s.st();
  st.view.HomeView = {38.5f, 97.5f, 512};
  st.tbl.LPath[1] = "*K1AAA>APRS";
  st.tbl.LCnt = 1;
  ModeKey(st, 'D');
  EXPECT_TRUE(st.cfg.otherBcns);
  ModeKey(st, 'D');
  EXPECT_FALSE(st.cfg.otherBcns);
  EXPECT_FALSE(st.mode.morseOn);
  EXPECT_EQ(st.view.CenLat, 38.5f);
  EXPECT_EQ(st.view.Range, 512);
  // The '*' in the first column is replaced by a blank and not removed, so the rest of the row
  // keeps its columns; trimmed leaves that leading blank in place.
  EXPECT_EQ(st.tbl.LPath[1].trimmed(), " K1AAA>APRS");

  // The spot listing kept in the rows while DX mode was on goes with it.
  st.tbl.LPath[2] = "*K2BBB>APRS";
  st.tbl.LCnt = 2;
  ModeKey(st, 'D');
  // Row 1 now holds a spot instead of a path, and listCnt of 1 says so. Switching off must blank
  // that row completely, while row 2, past the listing, only loses its mark.
  st.tbl.LPath[1] = "   14025.0  JA1XYZ";
  st.dx.listCnt = 1;
  ModeKey(st, 'D');
  EXPECT_EQ(st.dx.listCnt, 0);
  EXPECT_TRUE(st.tbl.LPath[1].blank());
  EXPECT_EQ(st.tbl.LPath[2].trimmed(), " K2BBB>APRS");
}

TEST(Setup, MeteorScatterMarksTheBeaconAndEmptiesThePath) {
  struct Case {
    double heading, power;
    const char* marks;
  };
  // The first mark is the heading in tens of degrees, with letters from ten on: 90 gives 9, 100
  // gives A and 350 gives Z, the 35th. The second is one digit for the power: 0, 10, 100 and 1000
  // give 0, 1, 3 and 9.
  const Case cases[] = {{0, 0, "^00"}, {90, 100, "^93"}, {100, 10, "^A1"}, {350, 1000, "^Z9"}};
  for (const auto& c : cases) EXPECT_EQ(MscatMarks(c.heading, c.power), c.marks) << c.heading;

  SetupStation s;
  auto& st = s.st();
  // Answers heading 90 and power 100 and takes the default for the third question, which leaves
  // the duty at 33. The beacon then carries ^93, as in the second case above.
  s.Keys("90\r100\r\r");
  ModeKey(st, 'T');
  EXPECT_TRUE(st.mode.MscatMode);
  EXPECT_EQ(st.tbl.LList[0].cols(26, 28), "^93");
  EXPECT_EQ(st.tx.UnPath, "");
  EXPECT_EQ(st.tx.mscatDuty, 33);
  EXPECT_TRUE(s.Initialised());
}

TEST(Setup, OtherSetupAndGpsOptions) {
  SetupStation s;
  auto& st = s.st();
  struct Case {
    std::string keys;
    void (*menu)(Station&);
    bool (*check)(const Station&);
  };
  // All cases run on one station in this order, so each starts with the settings the ones before
  // it left. A zone of 15 is refused and gives -5, and -14.7 loses its fraction towards zero and
  // becomes -14, not -15.
  const Case cases[] = {
      {"B", OtherSetupMenu, [](const Station& x) { return x.cfg.beepsOff; }},
      {"D", OtherSetupMenu, [](const Station& x) { return x.cfg.dfsp; }},
      {"S", OtherSetupMenu, [](const Station& x) { return x.cfg.screenSaver; }},
      {"Z15\r", OtherSetupMenu, [](const Station& x) { return x.cfg.timeZone == -5; }},  // out of range
      {"Z-8\r", OtherSetupMenu, [](const Station& x) { return x.cfg.timeZone == -8; }},
      {"M-14.7\r", OtherSetupMenu, [](const Station& x) { return x.cfg.magVar == -14; }},
      {"A1200\r", OtherSetupMenu, [](const Station& x) { return x.cfg.groundLevel == 1200; }},
      {"D", GpsOptionsMenu, [](const Station& x) { return x.cfg.dgps; }},
      {"G", GpsOptionsMenu, [](const Station& x) { return x.gps.GgaOnly; }},
      {"T", GpsOptionsMenu, [](const Station& x) { return x.gps.TimeLock; }},
      {"O", GpsOptionsMenu, [](const Station& x) { return x.cfg.port2Off; }},
      {"H\r\r", GpsOptionsMenu,
       [](const Station& x) { return x.cfg.hsp && x.cfg.gpsOnTnc && x.tx.MovePer == 180; }},
  };
  for (const auto& c : cases) {
    s.Keys(c.keys);
    c.menu(st);
    EXPECT_TRUE(c.check(st)) << c.keys;
    EXPECT_FALSE(s.ts.plat().KeyWaiting()) << c.keys;
  }
  // Game mode resets its counts and initialises the TNC.
  st.tx.gameMoves = 4;
  // Empties the port of whatever the cases above sent, so that Initialised below answers for the G
  // key alone.
  s.tnc->TakeWritten();
  s.Keys("G");
  OtherSetupMenu(st);
  EXPECT_TRUE(st.mode.GameMode);
  EXPECT_EQ(st.tx.gameMoves, 0);
  EXPECT_TRUE(s.Initialised());
}

TEST(Setup, WideSetsTheAliasAndInitialisesOnlyOnAChange) {
  struct Case {
    bool hf;
    const char* keys;
    const char* alias;
    bool init;
  };
  // The first W opens the entry and the second key chooses. W gives WIDE on VHF but ECHO on HF,
  // and Enter keeps the present alias. The TNC is initialised only when the alias really changes,
  // so choosing RELAY again sends nothing.
  const Case cases[] = {
      {false, "WW", "WIDE", true},
      {false, "WR", "RELAY", false},  // already RELAY
      {true, "WW", "ECHO", true},
      {false, "W\r", "RELAY", false},
  };
  for (const auto& c : cases) {
    SetupStation s;
    s.st().mode.HfBand = c.hf;
    s.Keys(c.keys);
    SetupMenu(s.st());
    EXPECT_EQ(s.st().cfg.DigiAlias, c.alias) << c.keys;
    EXPECT_EQ(s.Initialised(), c.init) << c.keys;
    // The std::string makes this compare the text; two plain character pointers would compare
    // addresses. Only WIDE puts the note in the own record, in the 13 columns from 45 to 57.
    if (std::string(c.alias) == "WIDE") {
      EXPECT_EQ(s.st().tbl.PList[0].cols(45, 57), "WIDE (manual)");
    }
  }
}

}  // namespace
}  // namespace zova
