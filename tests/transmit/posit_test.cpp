// The own reports: the exact position packet in normal, grid-square and AMTOR modes with
// the time-stamp rules, the no-position rule, the change test and the interval it drives,
// the beacon in its three forms, and the beacon text, position and grid-mode dialogs.
#include <gtest/gtest.h>

#include <functional>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "geo/locator.h"
#include "platform/serial.h"
#include "test_station.h"
#include "transmit/posit.h"

namespace zova {

using namespace zova::geo;
using namespace zova::decode;
using namespace zova::transmit;

namespace {

using test::TestStation;

// A station with a TNC attached and the stamps fixed at 151200. The stamps are plain strings that
// do not follow the test clock, so advancing the clock changes the timers while the expected
// packets keep their time.
struct TncStation {
  TestStation ts;
  // Set by AttachTnc and not freed here; the tests read what the station wrote to the TNC through
  // it.
  platform::MemoryPort* tnc = nullptr;
  TncStation() {
    auto& st = ts.st();
    st.tbl.Stamp = "151200";
    st.tbl.RecStamp = "151200 ";
    st.tbl.PosStamp = "@151200z";
    BuildOwnRecords(st, "KB1ABC-9");
    tnc = ts.AttachTnc();
    st.tx.UnCmd = "UN ZOVA";
    st.tx.TncPath = st.tx.UnPath;  // the path is loaded: SendPosit sends at once
  }
  Station& st() { return ts.st(); }
  void Type(const std::string& reply) {
    for (char c : reply) ts.plat().TypeAhead(std::string(1, c));
    ts.plat().TypeAhead("\r");
  }
  // Counts the 800 Hz tones played so far, which the position dialog sounds once for each refused
  // entry.
  int Beeps() {
    int n = 0;
    for (auto& t : ts.plat().speaker().Played()) n += t.frequency == 800;
    return n;
  }
};

// An own record stamped 151155 (five minutes before the clock's stamp).
std::string OwnRec(const std::string& prefix, const std::string& lat, const std::string& lon, char sym,
                   const std::string& comment) {
  // The pieces must keep their widths, since the code under test reads fixed columns: call 1-10,
  // stamp 11-16, prefix 18-25, latitude 26-33, separator 34, longitude 35-43, symbol 44, comment
  // from 45.
  return std::string("KB1ABC-9  151155 ") + prefix + lat + "/" + lon + sym + comment;
}

// The stamp is renewed unless something else vouches for the time of the position: a speed above
// zero in the comment, a weather or W symbol, or a GPS. "(auto)" in the comment overrides the
// speed, and "0%5" or PHG text does not count as one. Grid mode keeps the stamp too, and sends the
// locator prefix with the trimmed comment. AMTOR drops the dash of the call and writes N, S, W and
// E as ' , ( and ) for its character set.
TEST(SendPosit, PacketTextInEachMode) {
  struct Case {
    const char* name;
    std::function<void(Station&)> set;
    std::string rec;
    std::string sent;
    const char* stampAfter;  // columns 11-16 afterwards
  } cases[] = {
      {"fixed station: stamp refreshed", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '-', "000/000Test"),
       "@151200z4130.00N/07200.00W-000/000Test\r", "151200"},
      {"moving: stamp kept", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '>', "090/045Going"),
       "@151155z4130.00N/07200.00W>090/045Going\r", "151155"},
      {"weather station: stamp kept", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '_', "000/000 wx"),
       "@151155z4130.00N/07200.00W_000/000 wx\r", "151155"},
      {"W symbol: stamp kept", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", 'W', "PHG5130"),
       "@151155z4130.00N/07200.00WWPHG5130\r", "151155"},
      {"(auto) always refreshed", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '>', "090/045 DR (auto)"),
       "@151200z4130.00N/07200.00W>090/045 DR (auto)\r", "151200"},
      {"PHG comment has no speed", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '>', "PHG5130/045"),
       "@151200z4130.00N/07200.00W>PHG5130/045\r", "151200"},
      {"% in the speed field", nullptr, OwnRec("@151155z", "4130.00N", "07200.00W", '>', "090/0%5 x"),
       "@151200z4130.00N/07200.00W>090/0%5 x\r", "151200"},
      {"GPS owns the stamp", [](Station& st) { st.cfg.gpsPort2 = true; },
       OwnRec("@151155z", "4130.00N", "07200.00W", '-', "000/000"), "@151155z4130.00N/07200.00W-000/000\r",
       "151155"},
      {"HSP GPS owns the stamp", [](Station& st) { st.cfg.hsp = true; },
       OwnRec("@151155z", "4130.00N", "07200.00W", '-', ""), "@151155z4130.00N/07200.00W-\r", "151155"},
      {"grid square", [](Station& st) { st.mode.GridMode = true; },
       OwnRec("@FN31pr]", "4130.00N", "07200.00W", '-', "Home station   "), "@FN31pr]Home station\r", "151155"},
      {"AMTOR north west", [](Station& st) { st.mode.AmtorMode = true; },
       OwnRec("@151155z", "4130.00N", "07200.00W", '-', "000/000Test"),
       "\rZOVA DE KB1ABC9/151200/4130.00'07200.00(-000/000Test\x03T\x03" "E", "151200"},
      {"AMTOR south east", [](Station& st) { st.mode.AmtorMode = true; },
       OwnRec("@151155z", "3352.10S", "15112.50E", '-', "Sydney"),
       "\rZOVA DE KB1ABC9/151200/3352.10,15112.50)-Sydney\x03T\x03" "E", "151200"},
      {"no position yet", nullptr, OwnRec("@151155z", "0000.00N", "00000.00W", '/', "NewUser"), "", "151200"},
      {"no position, AMTOR", [](Station& st) { st.mode.AmtorMode = true; },
       OwnRec("@151155z", "0000.00N", "00000.00W", '/', "NewUser"), "", "151200"},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    if (c.set) c.set(st);
    // The record replaces the one built by the fixture, so its 151155 stamp shows whether
    // SendPosit renewed it.
    st.tbl.PList[0] = c.rec;
    EXPECT_TRUE(SendPosit(st)) << c.name << ": the first report counts as changed";
    // An all-zero position writes nothing to the TNC, yet the call still returns true, renews the
    // stamp and stores the report, as the checks around this one show.
    EXPECT_EQ(s.tnc->TakeWritten(), c.sent) << c.name;
    EXPECT_EQ(st.tbl.PList[0].cols(11, 16), c.stampAfter) << c.name;
    // The stored text is what the next call compares against, so it has to be the report after any
    // new stamp was put in.
    EXPECT_EQ(st.tx.LastPosit, PositReport(st)) << c.name;
  }
}

// Characters 2-7, the time digits, and 42-52 are left out of the comparison, so a new stamp alone
// is no change. The tail from character 53 is compared as a whole: cutting the report at 45 leaves
// an empty tail, which differs from the old one.
TEST(SendPosit, ChangeTest) {
  const std::string base = "@151200z4130.00N/07200.00W-000/000Comment--abcdefghijkl-tail";
  //                        1       9               25  29     36   41          53
  struct Case {
    const char* name;
    std::string last;
    bool changed;
  } cases[] = {
      {"same", base, false},
      {"first report", "", true},
      {"time digits only", "@142359" + base.substr(7), false},
      {"zone mark (character 8)", "@151200/" + base.substr(8), true},
      {"latitude", "@151200z4131.00N" + base.substr(16), true},
      {"character 41", base.substr(0, 40) + "X" + base.substr(41), true},
      {"characters 42-52", base.substr(0, 41) + "XXXXXXXXXXX" + base.substr(52), false},
      {"character 53", base.substr(0, 52) + "X" + base.substr(53), true},
      {"longer tail", base + " more", true},
      {"shorter within 42-52", base.substr(0, 45), true},  // the tail from 53 went missing
  };
  for (const auto& c : cases) EXPECT_EQ(PositChanged(base, c.last), c.changed) << c.name;
}

// An unchanged report makes the interval twice its old value plus 2: 8, 18, 38 and so on to 638.
// The next step would be 1278 and is capped at 1200. A change puts it back to 8.
TEST(SendPosit, IntervalGrowsWhileUnchangedAndRestartsOnAChange) {
  TncStation s;
  auto& st = s.st();
  st.tbl.PList[0] = OwnRec("@151155z", "4130.00N", "07200.00W", '-', "000/000Test");
  EXPECT_TRUE(SendPosit(st));
  EXPECT_EQ(st.tx.PosPer, 8);
  // A changed report is also queued as the TNC's own beacon text, with "/" in place of the leading
  // "@".
  EXPECT_EQ(st.tx.TncCmd, "BT /151200z4130.00N/07200.00W-000/000Test");
  // Emptied by hand so that the check after the loop can tell whether an unchanged report queued
  // the command again.
  st.tx.TncCmd.clear();
  for (double expect : {18, 38, 78, 158, 318, 638, 1200, 1200}) {
    // Moves the clock to the due time just set, so the PosNext check is made against a new Timer
    // value each round.
    s.ts.clock().Advance(st.tx.PosPer);
    EXPECT_FALSE(SendPosit(st));
    EXPECT_EQ(st.tx.PosPer, expect);
    EXPECT_DOUBLE_EQ(st.tx.PosNext, st.Timer() + expect);
  }
  EXPECT_EQ(st.tx.TncCmd, "") << "an unchanged report queues no TNC beacon";

  // Under XMT an unchanged report keeps its interval; only the cap applies.
  st.tx.XmitNow = true;
  // Without XmitNow this 38 would grow to 78, so a result of 38 shows that the growth step was
  // skipped.
  st.tx.PosPer = 38;
  SendPosit(st);
  EXPECT_EQ(st.tx.PosPer, 38);
  // A value above the limit, to show that the cap of 1200 is applied even while the growth is
  // held.
  st.tx.PosPer = 1500;
  SendPosit(st);
  EXPECT_EQ(st.tx.PosPer, 1200);
  st.tx.XmitNow = false;

  // A moved station starts again at 8 s.
  st.tbl.PList[0].put(26, "4131.00N");
  EXPECT_TRUE(SendPosit(st));
  EXPECT_EQ(st.tx.PosPer, 8);
  EXPECT_EQ(st.tx.TncCmd, "BT /151200z4131.00N/07200.00W-000/000Test");
}

// With any one of these five devices set, a change starts the interval at MovePer instead of 8.
// The chosen 2000 lies above the 1200 cap of unchanged reports, so a capped result would be
// noticed.
TEST(SendPosit, DevicesRestartAtMovePerWithoutTheCap) {
  struct Case {
    const char* name;
    std::function<void(Station&)> set;
    double per;
  } cases[] = {
      {"none", [](Station&) {}, 8},
      {"GPS on port 2", [](Station& st) { st.cfg.gpsPort2 = true; }, 2000},
      {"SPM GPS", [](Station& st) { st.cfg.spm = true; }, 2000},
      {"position device", [](Station& st) { st.cfg.posDevice = true; }, 2000},
      {"DF unit", [](Station& st) { st.cfg.dfUnit = -1; }, 2000},
      {"weather station", [](Station& st) { st.cfg.wxStation = true; }, 2000},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    c.set(st);
    st.tx.MovePer = 2000;  // above MaxPer: a change is not capped
    st.tbl.PList[0] = OwnRec("@151155z", "4130.00N", "07200.00W", '-', "000/000");
    // LastPosit is still empty here, so this first report counts as a change and takes the restart
    // branch.
    SendPosit(st);
    EXPECT_EQ(st.tx.PosPer, c.per) << c.name;
  }
}

TEST(SendPosit, SyncsThePathFirst) {
  TncStation s;
  auto& st = s.st();
  // This differs from UnPath, so the new path has to be loaded before the packet goes out. The
  // order of the bytes matters: Ctrl-C brings the TNC to command mode, the UN line sets the path,
  // and "conv" returns it to converse mode. Without that last step the packet would be read as a
  // command.
  st.tx.TncPath = " VIA WIDE";
  st.tbl.PList[0] = OwnRec("@151155z", "4130.00N", "07200.00W", '-', "");
  SendPosit(st);
  EXPECT_EQ(s.tnc->TakeWritten(), "\x03UN ZOVA VIA RELAY\rconv\r@151200z4130.00N/07200.00W-\r");
}

// The beacon goes out with its stored stamp, 151155, and is not renewed as a position is. The
// space form drops the prefix and pads the text to the full field of columns 26-120: 11 characters
// and 84 blanks make 95. The last literal is split before "E" because E is a hex digit and would
// otherwise join the \x03 escape.
TEST(SendBeacon, ThreeForms) {
  TncStation s;
  auto& st = s.st();
  st.tbl.LList[0] = "KB1ABC-9  151155 @151155zHello there";
  struct Case {
    int mode;
    std::string sent;
  } cases[] = {
      {kBeaconNormal, "@151155zHello there\r"},
      {kBeaconSpace, "Hello there" + std::string(84, ' ') + "\r"},
      {kBeaconAmtor, "\rZOVA DE KB1ABC9/151155 Hello there\r\x03T\x03" "E"},
  };
  for (const auto& c : cases) {
    double t0 = st.Timer();
    SendBeacon(st, c.mode);
    EXPECT_EQ(s.tnc->TakeWritten(), c.sent) << c.mode;
    EXPECT_GE(st.tx.LastSend, t0) << c.mode;
  }
}

// Text fills columns 26-120, so 150 typed characters are cut to 95. Control characters are skipped
// without ending the entry, "none" in any case clears the text, and an empty reply leaves
// everything as it was.
TEST(BeaconTextEntry, RepliesAndTheirEffect) {
  struct Case {
    const char* name;
    std::string reply;
    bool grid;
    std::string text;  // columns 26-120 afterwards, right-trimmed; "=" unchanged
  } cases[] = {
      {"text", "Net control tonight", false, "Net control tonight"},
      {"none", "NoNe", false, ""},
      {"empty keeps it", "", false, "="},
      {"control characters are not taken", "Hi\x07!\x01", false, "Hi!"},
      {"long text is cut at column 120", std::string(150, 'x'), false, std::string(95, 'x')},
      {"grid prefix stays", "On grid", true, "On grid"},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    auto& b = st.tbl.LList[0];
    if (c.grid) {
      st.mode.GridMode = true;
      // A locator prefix takes the place of the time in columns 18-25, and a new text must not
      // overwrite it with a stamp.
      b.put(18, "@FN31pr]");
    }
    Rec120 before = b;
    int allBefore = st.tbl.AllCnt;
    // Far from the restart value of 8, so that a reset interval and an untouched one can be told
    // apart.
    st.tx.BcnPer = 2400;
    s.ts.clock().Advance(60);
    // The stamps are moved on a minute by hand, so 151201 in the record proves that this entry
    // wrote it.
    st.tbl.RecStamp = "151201 ";
    st.tbl.PosStamp = "@151201z";
    s.Type(c.reply);
    BeaconTextEntry(st);
    // An empty reply must not restamp the record, log it again or bring the next beacon forward.
    if (c.text == "=") {
      EXPECT_EQ(b, before) << c.name;
      EXPECT_EQ(st.tbl.AllCnt, allBefore) << c.name;
      EXPECT_EQ(st.tx.BcnPer, 2400) << c.name;
      continue;
    }
    EXPECT_EQ(b.cols(1, 17), "KB1ABC-9  151201 ") << c.name;
    EXPECT_EQ(b.cols(18, 25), c.grid ? "@FN31pr]" : "@151201z") << c.name;
    EXPECT_EQ(basic::RTrim(b.from(26)), c.text) << c.name;
    // New text is due at once and restarts the interval at 8, so it is not held back by the old
    // 2400.
    EXPECT_EQ(st.tx.BcnPer, 8) << c.name;
    EXPECT_DOUBLE_EQ(st.tx.BcnNext, st.Timer()) << c.name;
    EXPECT_EQ(st.tbl.AllCnt, allBefore + 1) << c.name;
    // The count is raised before storing, so the newest entry stands at index AllCnt, not AllCnt -
    // 1.
    EXPECT_EQ(st.tbl.AllBcns[st.tbl.AllCnt], b) << c.name;
    if (c.grid) {
      // In grid mode the beacon text also becomes the comment of the own position record, which
      // starts at column 45.
      EXPECT_EQ(basic::RTrim(st.tbl.PList[0].from(45)), c.text) << c.name;
    }
    // The screen line shows columns 18-80: the eight-character prefix and the first 55 characters
    // of the text.
    EXPECT_NE(st.scr().TextDump().find(" Beacon Text is: " + std::string(b.cols(18, 80))), std::string::npos)
        << c.name;
  }
  // "none": the next beacon is the prefix alone.
  TncStation s;
  s.Type("none");
  BeaconTextEntry(s.st());
  // The cleared text leaves just the prefix, stamped with the fixture's time.
  EXPECT_EQ(BeaconText(s.st()), "@151200z");
  // In DX-cluster mode the ALL BEACONS log is left alone.
  TncStation dx;
  dx.st().mode.DxMode = true;
  dx.Type("spots");
  BeaconTextEntry(dx.st());
  EXPECT_EQ(dx.st().tbl.AllCnt, 0);
}

// A short reply is filled with zeros and keeps the hemisphere of the start text: "41" over
// "1234.56S" gives "4100.00S". The check runs after both halves are in, so a refusal asks for
// latitude and longitude again, starting from the text just entered; an empty reply then keeps the
// half that was right. In the minutes case 4160.00 is refused first and 181 degrees second, which
// takes three rounds and six replies.
TEST(PositionEntry, RepliesRefusalsAndResult) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> replies;  // latitude, longitude, and again after each refusal
    std::string result;
    int refusals;
  } cases[] = {
      {"full replies", "0000.00N/00000.00W", {"4130.50N", "07200.25W"}, "4130.50N/07200.25W", 0},
      {"lower case", "0000.00N/00000.00W", {"3352.10s", "15112.50e"}, "3352.10S/15112.50E", 0},
      {"short replies keep zeros and hemisphere", "1234.56S/12345.67E", {"41", "072"}, "4100.00S/07200.00E", 0},
      {"empty replies keep the text", "4130.00N/07200.00W", {"", ""}, "4130.00N/07200.00W", 0},
      {"whole minutes from the cursor", "3830   N/07615   W", {"", ""}, "3830   N/07615   W", 0},
      {"no leading zero", "0000.00N/00000.00W", {"4130.00N", "7200.00W", "", "07200.00W"}, "4130.00N/07200.00W", 1},
      {"not a number", "0000.00N/00000.00W", {"ABCD", "07200.00W", "4130.00N", ""}, "4130.00N/07200.00W", 1},
      {"hemisphere in the wrong place", "0000.00N/00000.00W", {"4130.5N", "07200.00W", "4130.50N", ""},
       "4130.50N/07200.00W", 1},
      {"too far north", "0000.00N/00000.00W", {"9100.00N", "07200.00W", "8959.99N", ""}, "8959.99N/07200.00W", 1},
      {"minutes past 59", "0000.00N/00000.00W", {"4160.00N", "07200.00W", "4159.00N", "18100.00W", "", "18000.00W"},
       "4159.00N/18000.00W", 2},
      {"a long reply runs over and is cut at 18", "0000.00N/00000.00W", {"4130.00N/07200.00WXXXXXXXXXXXX", ""},
       "4130.00N/07200.00W", 0},
      {"a short start text is completed", "41", {"", "07200.00W"}, "4100.00N/07200.00W", 0},
  };
  for (const auto& c : cases) {
    TncStation s;
    auto& st = s.st();
    // The replies are queued before the call, because the dialog does not return until it has a
    // usable position.
    for (const auto& r : c.replies) s.Type(r);
    double t0 = st.Timer();
    EXPECT_EQ(PositionEntry(st, c.start), c.result) << c.name;
    EXPECT_EQ(s.Beeps(), c.refusals) << c.name;
    // The small allowance covers rounding in the subtraction of two timer values.
    EXPECT_GE(st.Timer() - t0, 2.0 * c.refusals - 1e-6) << c.name << ": each refusal pauses 2 s";
    EXPECT_FALSE(st.plat.KeyWaiting()) << c.name << ": every reply was asked for";
  }
}

// The text must be exactly 18 characters, with the point, the slash and the hemisphere letters in
// fixed places. The limits themselves pass, so 9000.00 and 18000.00 are good while 9000.01 and
// 18000.01 are not.
TEST(PositionEntry, FormatCheck) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"4130.00N/07200.00W", true},   {"4130.00N/17959.99E", true}, {"9000.00S/18000.00W", true},
      {"4130.00N/27200.00W", false},  {"4130.00N/07200.00W ", false}, {"4130.00N/07200.00", false},
      {"4130.00X/07200.00W", false},  {"4130.00N/07200.00N", false}, {"9000.01N/07200.00W", false},
      {"4130.00N/18000.01W", false},  {"41 0.00N/07200.00W", false}, {"4130,00N/07200.00W", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PositionTextOk(c.text), c.ok) << c.text;
}

TEST(PositionEntry, MyPositionStartsAtTheCursorAndKeepsTheSymbol) {
  TncStation s;
  auto& st = s.st();
  st.tbl.PList[0] = OwnRec("@151155z", "0000.00N", "00000.00W", '-', "Home");
  // A separator other than "/" is part of the symbol, and the new position must be written around
  // it.
  st.tbl.PList[0].setCol(34, '\\');
  st.view.CurLat = 41.5f;
  st.view.CurLon = 72.25f;
  // Two empty replies accept the offered latitude and longitude. The cursor at 41.5 and 72.25
  // gives 41 degrees 30 minutes and 72 degrees 15 minutes.
  s.Type("");
  s.Type("");
  MyPositionEntry(st);
  // Whole minutes from the cursor leave the decimals blank.
  EXPECT_EQ(st.tbl.PList[0].cols(26, 44), "4130   N\\07215   W-");
  // The station's numeric position must follow the record; the blank decimals count as zero here.
  EXPECT_NEAR(st.cfg.ownLat, 41.5f, 1e-4);
  EXPECT_NEAR(st.cfg.ownLon, 72.25f, 1e-4);
}

// The four help lines appear in both cases, but the map list is named only once a map has been
// loaded.
TEST(CursorHelp, LinesAndTheMapList) {
  for (bool loaded : {false, true}) {
    TncStation s;
    auto& st = s.st();
    st.map.everLoaded = loaded;
    CursorHelp(st);
    EXPECT_EQ(st.scr().TextRow(3).substr(51, 28), "Move cursor to your QTH with");
    EXPECT_EQ(st.scr().TextRow(4).substr(51, 28), "(shft)arrows, NumLok off and");
    EXPECT_EQ(st.scr().TextRow(5).substr(51, 28), "(ctrl) PgDn.  Then press I M");
    EXPECT_EQ(st.scr().TextRow(6).substr(51, 15), "Use F1 for HELP");
    EXPECT_EQ(st.scr().TextDump().find("Using MAPLIST.USA") != std::string::npos, loaded);
  }
}

TEST(GridPositSwitch, PrefixAndCommentThenBack) {
  TncStation s;
  auto& st = s.st();
  st.tbl.PList[0] = OwnRec("@151155z", "4130.00N", "07200.00W", '-', "old comment");
  st.tbl.LList[0] = "KB1ABC-9  151155 @151155zMy beacon";
  GridPositSwitch(st, true);
  std::string prefix = "@" + OwnLocator(st) + "]";
  // Eight characters, the width of "@151155z", so the text behind the prefix keeps its columns in
  // both records.
  ASSERT_EQ(prefix.size(), 8u);
  EXPECT_EQ(st.tbl.PList[0].cols(18, 25), prefix);
  EXPECT_EQ(st.tbl.LList[0].cols(18, 25), prefix);
  st.mode.GridMode = true;
  // The report now ends in the beacon text, so the switch has replaced "old comment" in the
  // position record with it.
  EXPECT_EQ(PositReport(st), prefix + "My beacon");
  GridPositSwitch(st, false);
  // Switching back writes the current stamp, not the 151155 that stood there before.
  EXPECT_EQ(st.tbl.PList[0].cols(18, 25), "@151200z");
  EXPECT_EQ(st.tbl.LList[0].cols(18, 25), "@151200z");
}

}  // namespace
}  // namespace zova
