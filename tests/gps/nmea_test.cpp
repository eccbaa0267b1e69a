// NMEA input: the record each sentence (or pair of sentences) gives the own station, the
// held GGA with its VTG window and timeout, the displaced record, raw NMEA in packets and
// the GGA body without its address, the time prefix with the day roll, the pseudo-
// differential correction, the log and the periods dialog.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "decode/decoders.h"
#include "gps/nmea.h"
#include "gps/nmea_station.h"
#include "lists/maintenance.h"
#include "platform/keys.h"
#include "platform/serial.h"
#include "test_station.h"
#include "tnc/ports.h"

namespace zova {

using namespace zova::tnc;
using namespace zova::decode;
using namespace zova::lists;
using namespace zova::gps;

namespace {

using namespace zova::test;

// Checks how NMEA sentences become position records. Own passes a sentence to NmeaSentence and an
// accepted result to PositUpdate, which changes P-List entry 0. A GGA is held first, until a VTG
// completes it, a newer GGA displaces it or its time runs out. The clock is fake, so a test must
// advance it and call NmeaHeldStep, or Settle for both, before a held fix shows in the record.
// Other tests call the parsing helpers, the log and the dialog directly.
TEST(Nmea, OwnSentencesGiveTheirRecords) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // sentences, 0.5 s apart
    std::string want;                // own record from column 18; "" = not changed
    float heading;
    bool qrt = false;
  };
  // Minutes are cut to two decimals, not rounded: 07629.5678 gives 07629.56.
  const std::string pos = "3859.12N/07629.56W/";
  // Altitude is written in whole feet: 25.0 m is 82.02 ft and gives A=000082. A VTG at 12 knots
  // also sets the heading, while one at 3 knots fills the course and speed columns but leaves the
  // heading at 0. The letters hh in kGga's checksum field do not get it refused, unlike the wrong
  // digits 48. GLL carries no time here, so its record takes the station's stamp and a slash.
  const std::vector<Case> cases = {
      {"GGA alone", {kGga}, "@151234z" + pos + "GGA/NUL/ZOVA/good GGA FIX/A=000082", 0},
      {"GGA and VTG", {kGga, kVtg}, "@151234z" + pos + "054/012/ZOVA/good GGA FIX/A=000082", 54},
      {"slow VTG leaves the heading", {kGga, "$GPVTG,054,T,,M,003,N,005,K"},
       "@151234z" + pos + "054/003/ZOVA/good GGA FIX/A=000082", 0},
      {"VTG without speed", {kGga, "$GPVTG,054,T,,M,,N,,K"}, "@151234z" + pos + "VTG/ERR/ZOVA/good GGA FIX/A=000082", 0},
      {"VTG with decimals", {kGga, "$GPVTG,54.7,T,,M,12.3,N,22.8,K"},
       "@151234z" + pos + "054/012/ZOVA/good GGA FIX/A=000082", 54},
      {"parked", {kGga, kVtg}, "@151234z" + pos + "054/QRT/ZOVA/good GGA FIX/A=000082", 54, true},
      {"no fix quality", {"$GPGGA,123456,3859.1234,N,07629.5678,W,0,00,,,M,,,,"},
       "@151234z" + pos + "GGA/NUL/ZOVA/Last gps fix", 0},
      {"cut after the longitude", {"$GPGGA,123456,3859.1234,N,07629.5678,W"},
       "@151234z" + pos + "GGA/NUL/ZOVA/PACCOMM  3.1", 0},
      {"empty altitude", {"$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,,M,,,,"},
       "@151234z" + pos + "GGA/NUL/ZOVA/good GGA FIX", 0},
      {"known checksum", {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"},
       "@151235z4807.03N/01131.00E/GGA/NUL/ZOVA/good GGA FIX/A=001789", 0},
      {"wrong checksum", {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48"}, "", 0},
      {"LORAN-C", {"$LCGLL,3859.12,N,07629.56,W"}, "@151200/" + pos + "GLL/NUL/ZOVA/Last LOR fix", 0},
      {"RMC", {"$GPRMC,123456,A,3859.1234,N,07629.5678,W,012.4,054.2,150624,,"},
       "@151234z" + pos + "054/012/ZOVA/good RMC Fix", 54},
      {"RMC standing", {"$GPRMC,123456,A,3859.1234,N,07629.5678,W,000.0,,150624,,"},
       "@151234z" + pos + "NUL/NUL/ZOVA/good RMC Fix", 0},
      {"RMC void", {"$GPRMC,123456,V,3859.1234,N,07629.5678,W,012,054,150624,,"}, "", 0},
      {"missing latitude", {"$GPGGA,123456,,N,07629.5678,W,1,08,0.9,25.0,M,,,,"}, "", 0},
      {"bad latitude, then a good GGA", {"$GPGGA,123456,,N,07629.5678,W,1,08,0.9,25.0,M,,,,", kGga},
       "@151234z" + pos + "GGA/NUL/ZOVA/good GGA FIX/A=000082", 0},
      {"receiver stopped mid-sentence", {"$GPGGA,123456,3859.1234,N,0762"}, "", 0},
      {"minutes beyond 59", {"$GPGGA,123456,3875.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,"}, "", 0},
      {"no hemisphere", {"$GPGGA,123456,3859.1234,,07629.5678,W,1,08,0.9,25.0,M,,,,"}, "", 0},
      {"a sentence cut off by the next", {std::string("$GPGGA,123455,3859.12") + kGga},
       "@151234z" + pos + "GGA/NUL/ZOVA/good GGA FIX/A=000082", 0},
      {"noise before the sentence", {std::string("\x7f\xff#") + kGga}, "@151234z" + pos + "GGA/NUL/ZOVA/good GGA FIX/A=000082", 0},
      {"short minutes", {"$GPGLL,3859.1,N,07629,W"}, "@151200/3859.10N/07629.00W/GLL/NUL/ZOVA/Last GLL fix", 0},
      {"altitude sentence after the fix", {kGga, kVtg, "$PGRMZ,1234,f,3"},
       "@151234z" + pos + "054/012/ZOVA/good GGA FIX/A=001234", 54},
      {"altitude in metres", {kGga, kVtg, "$PGRMZ,100,M,3"}, "@151234z" + pos + "054/012/ZOVA/good GGA FIX/A=000328", 54},
      // The GLB form's altitude stands one field (three columns) further on.
      {"GLB altitude", {kGga, kVtg, "$PMGLB,01,1234,f"}, "@151234z" + pos + "054/012/ZOVA/good GGA FIX/A=001234", 54},
      {"unknown sentence", {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39"}, "", 0},
  };
  for (const auto& c : cases) {
    GpsStation g;
    const std::string before(g.st().tbl.PList[0].str());
    g.st().core.qrt = c.qrt;
    for (const auto& l : c.lines) {
      g.Own(l);
      // Puts a VTG 0.5 s behind its GGA, inside the 2.2 s window, so the two become one record.
      g.ts.clock().Advance(0.5);
    }
    // Without this a lone GGA would still be held and would look like a refused sentence.
    g.Settle();
    if (c.want.empty()) {
      EXPECT_EQ(g.st().tbl.PList[0].str(), before) << c.what;
    } else {
      // The call field takes columns 1 to 10 and the station's stamp with its blank 11 to 17, so
      // want starts at 18.
      EXPECT_EQ(std::string(g.st().tbl.PList[0].trimmed()), g.Own10() + "151200 " + c.want) << c.what;
    }
    EXPECT_FLOAT_EQ(g.st().unit.navCourse, c.heading) << c.what;
  }
}

// The VTG arrives at 2.25 s and the last step runs at 2.35 s, which tests the two limits apart:
// 2.2 s for joining a VTG, 2.3 s for applying the record without one.
TEST(Nmea, HeldGgaWaitsForItsVtgAndTimesOut) {
  GpsStation g;
  auto& st = g.st();
  const std::string before(st.tbl.PList[0].str());
  g.Own(kGga);
  EXPECT_EQ(st.tbl.PList[0].str(), before) << "held, not yet applied";
  EXPECT_TRUE(st.core.heldNmea);
  g.ts.clock().Advance(2.0);
  NmeaHeldStep(st);
  EXPECT_EQ(st.tbl.PList[0].str(), before) << "still within 2.3 s";
  // A VTG after the 2.2 s window does not complete it; the timeout applies it as it was.
  g.ts.clock().Advance(0.25);
  g.Own(kVtg);
  EXPECT_EQ(st.tbl.PList[0].str(), before);
  g.ts.clock().Advance(0.1);
  NmeaHeldStep(st);
  EXPECT_EQ(st.tbl.PList[0].cols(45, 51), "GGA/NUL");
  EXPECT_FALSE(st.core.heldNmea);
  EXPECT_FALSE(st.gps.FixSeen);
}

TEST(Nmea, DisplacedRecordIsAppliedFirst) {
  GpsStation g;
  auto& st = g.st();
  st.gps.GgaOnly = true;
  g.Own(kGga);
  g.ts.clock().Advance(1);
  // Only 1 s has passed, so displacement and not the timeout applies the first fix. Both times are
  // cut to 1234, which leaves the coordinates to tell the fixes apart.
  g.Own("$GPGGA,123457,3900.0000,N,07630.0000,W,1,08,0.9,25.0,M,,,,");
  // The first fix went in as soon as the second displaced it; the second is still held.
  EXPECT_EQ(st.tbl.PList[0].cols(18, 43), "@151234z3859.12N/07629.56W");
  EXPECT_EQ(st.core.heldNmeaRec.cols(18, 43), "@151234z3900.00N/07630.00W");
  g.Settle();
  EXPECT_EQ(st.tbl.PList[0].cols(18, 43), "@151234z3900.00N/07630.00W");
  // With GGA only the text is shown, and a VTG is ignored.
  g.Own(kGga);
  g.ts.clock().Advance(0.5);
  // Early enough to be joined, so it is GgaOnly that keeps 054/012 out of the record.
  g.Own(kVtg);
  g.Settle();
  EXPECT_EQ(st.tbl.PList[0].cols(45, 51), "GGA/NUL");
  EXPECT_NE(st.scr().TextRow(st.core.ScrRows - 2).find(" GGA DATA:  123456,3859.1234,N"), std::string::npos);
}

// GgaBody edits the line in place and returns whether it did. A refused line must come back
// unchanged, so both the result and the text are checked.
TEST(Nmea, GgaBodyIsRebuiltOnlyWhenItsCommasStandRight) {
  struct Case {
    std::string info;
    bool rebuilt;
  };
  const std::vector<Case> cases = {
      {"123456,3859.1234,N,07629.5678,W,1,08", true},
      {"123456.00,3859.1234,S,07629.5678,E,1,08", true},
      {"123456,3859.1234,X,07629.5678,W,1,08", false},
      {"123456,3859.123456789,N,07629.5678,W,1", false},
      {"123456,3859.1234,N,07629.5678901234,W,1", false},
      {"$GPGGA,123456,3859.1234,N,07629.5678,W", false},
      {"12,hello world", false},
  };
  for (const auto& c : cases) {
    std::string line = "NOCALL>ZOVA:" + c.info;
    // 12 is the length of the header NOCALL>ZOVA: and the address goes in right behind it.
    bool done = GgaBody(line, 12);
    EXPECT_EQ(done, c.rebuilt) << c.info;
    EXPECT_EQ(line, c.rebuilt ? "NOCALL>ZOVA:$GPGGA," + c.info : "NOCALL>ZOVA:" + c.info) << c.info;
  }
}

// Positions count from 1. FindComma searches from p and leaves p just behind the comma: from 9 it
// finds the one at 11 and gives 12. From 12 it moves to 14, where another comma stands, so err
// reports an empty field although p has advanced.
TEST(Nmea, FindCommaStepsToTheNextField) {
  struct Case {
    int p;
    int wantP;
    bool wantErr;
  };
  const std::string line = "$GPVTG,054,T,,M,012";
  const std::vector<Case> cases = {
      {7, 8, false},    // to the course field
      {9, 12, false},   // over "054," to "T"
      {12, 14, true},   // the next field is empty
      {17, 17, true},   // no comma after the last field: p stays
      {100, 1, true},   // out of range: reported, p starts again at 1
      {0, 1, true},
  };
  for (const auto& c : cases) {
    GpsStation g;
    int p = c.p;
    bool err = false;
    FindComma(g.st(), line, p, err);
    EXPECT_EQ(p, c.wantP) << c.p;
    EXPECT_EQ(err, c.wantErr) << c.p;
    // Only a start outside 1 to 99 puts the message on the screen; an empty or missing field sets
    // err alone.
    EXPECT_EQ(g.st().scr().TextRow(1).find(" Can't find comma ") != std::string::npos, c.p < 1 || c.p > 99) << c.p;
  }
}

// The sentence has no date, so the day comes from the station's stamp and moves on when UTC is
// past midnight and the local clock is not. With zone -5, 21:30 on the 14th is 02:30 UTC on the
// 15th, but 12:00 is 17:00 and stays on the 14th. A missing time gives a filler of the same eight
// columns.
TEST(Nmea, TimePrefixRollsTheDayForLocalClocks) {
  struct Case {
    std::string stamp;
    platform::CivilTime now;  // the station's local date and time, as the stamp says
    bool zulu;
    int zone;
    std::string sentence;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"142130", {2024, 6, 14, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@150230z"},
      {"150230", {2024, 6, 15, 2, 30, 0}, true, -5, "$GPGGA,023000,3859.12,N", "@150230z"},
      {"141200", {2024, 6, 14, 12, 0, 0}, false, -5, "$GPGGA,170000,3859.12,N", "@141700z"},
      {"141200", {2024, 6, 14, 12, 0, 0}, false, 2, "$GPGGA,000500,3859.12,N", "@140005z"},
      {"141200", {2024, 6, 14, 12, 0, 0}, false, -5, "$GPGGA,,3859.12,N", "*******/"},
      {"141200", {2024, 6, 14, 12, 0, 0}, false, -5, "$GPGGA", "*******/"},
      // UTC is already in the next month at the end of months of every length.
      {"312130", {2024, 7, 31, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@010230z"},
      {"302130", {2024, 6, 30, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@010230z"},
      {"302130", {2024, 7, 30, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@310230z"},
      {"282130", {2023, 2, 28, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@010230z"},
      {"282130", {2024, 2, 28, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@290230z"},
      {"292130", {2024, 2, 29, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@010230z"},
      {"312130", {2024, 12, 31, 21, 30, 0}, false, -5, "$GPGGA,023000,3859.12,N", "@010230z"},
  };
  for (const auto& c : cases) {
    GpsStation g;
    auto& st = g.st();
    // The stamp holds no month, so the date must be set as well: 302130 rolls to day 01 in June
    // but to 31 in July.
    g.ts.clock().Set(c.now);
    st.tbl.Stamp = c.stamp;
    st.cfg.zuluClock = c.zulu;
    st.cfg.timeZone = c.zone;
    // The comma after the address; the bare $GPGGA ends at 6, so there p starts beyond the text.
    int p = 7;
    std::string prefix;
    GpsTime(st, c.sentence, p, prefix);
    EXPECT_EQ(prefix, c.want) << c.stamp << " " << c.sentence;
  }
}

// From 104217 the clock takes 42 minutes and 17 seconds but not the hour, which stays 12. The lock
// is then off again.
TEST(Nmea, TimeLockSetsMinutesAndSecondsOnce) {
  GpsStation g;
  auto& st = g.st();
  st.gps.TimeLock = true;
  g.Own("$GPGGA,104217,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,");
  auto now = st.plat.clock().Now();
  EXPECT_EQ(now.hour, 12);
  EXPECT_EQ(now.minute, 42);
  EXPECT_NEAR(now.second, 17.2, 0.3);  // and the 0.2 s the GGA waits
  EXPECT_FALSE(st.gps.TimeLock);
}

TEST(Nmea, PseudoDifferentialCorrection) {
  // The own record measures the error against the surveyed position (half of each new one
  // counts); a larger error warns; beyond 0.002 degrees a component starts again at 0.
  struct Case {
    float refLat;
    float wantErr;
    bool warned;
  };
  // The record reads 38.5. Against 38.5004 the error is 0.0004 and half of it, 0.0002, is stored;
  // against 38.502 it is 0.002, which stores 0.001 and warns.
  const std::vector<Case> cases = {{38.5004f, 0.0002f, false}, {38.502f, 0.001f, true}, {38.51f, 0.0f, true}};
  for (const auto& c : cases) {
    GpsStation g;
    auto& st = g.st();
    st.cfg.ownLat = c.refLat;
    st.cfg.ownLon = 97.5f;
    Rec80 rec(g.Own10() + "151200 @151200/3830.00N/09730.00W/");
    PdcCorr(st, rec);
    EXPECT_NEAR(st.gps.PdcErrLat, c.wantErr, 2e-5) << c.refLat;
    EXPECT_NEAR(st.gps.PdcErrLon, 0, 2e-5) << c.refLat;
    EXPECT_EQ(st.scr().TextRow(1).find("WARNING!  GPS err > 100 YDS") != std::string::npos, c.warned) << c.refLat;
    EXPECT_EQ(rec.cols(26, 43), "3830.00N/09730.00W") << "the reference record itself stays";
  }
  // Another station is corrected by the error (whole minutes are written as the map's
  // position texts write them).
  GpsStation g;
  auto& st = g.st();
  // A quarter degree is 15 minutes and the error is added, so 3830 becomes 3845 and 09730 becomes
  // 09715.
  st.gps.PdcErrLat = 0.25f;
  st.gps.PdcErrLon = -0.25f;
  Rec80 other("NOCALL    151200 @151200/3830.00N/09730.00W>");
  PdcCorr(st, other);
  EXPECT_EQ(other.cols(26, 43), "3845   N/09715   W");
}

TEST(Nmea, LogHoldsTheSentencesWhileOpen) {
  GpsStation g;
  auto& st = g.st();
  NmeaLogSwitch(st, true);
  EXPECT_TRUE(st.tx.NmeaLog);
  EXPECT_NE(st.scr().TextRow(1).find("OPENING NMEA FILE: logs\\NMEA1200.15"), std::string::npos);
  g.Own(kGga);
  g.Settle();
  NmeaLogSwitch(st, false);
  g.Own(kGga);
  EXPECT_FALSE(st.tx.NmeaLog);
  // The exact match shows that the sentence sent after closing was not logged. A logged line is
  // the ten-column call field, the raw sentence and CR LF.
  EXPECT_EQ(g.ts.files().Text("LOGS/NMEA1200.15"), g.Own10() + kGga + "\r\n");
}

// A fix period of 3 is raised to 5 with the GPS on port 2, while the DF unit may go down to 1. A
// move period of 4 is raised to 10. PosPer follows at half the move period, 77 giving 38, but an
// empty reply leaves it at 30 beside a move period of 540.
TEST(Nmea, PeriodsDialogKeepsItsLimits) {
  struct Case {
    bool gpsPort2, gpsOnTnc, hsp, df;
    std::vector<std::string> replies;
    double wantFix, wantMove, wantPosPer;
  };
  const std::vector<Case> cases = {
      {true, false, false, false, {"3", "4"}, 5, 10, 5},
      {false, false, false, true, {"0.5", "100"}, 1, 100, 50},
      {false, false, true, false, {"2", ""}, 2, 540, 30},
      {false, true, false, false, {"77"}, 30, 77, 38},  // SPM alone: no refresh question
      {true, false, false, false, {"x", "60"}, 30, 60, 30},
  };
  for (const auto& c : cases) {
    GpsStation g;
    auto& st = g.st();
    st.cfg.gpsPort2 = c.gpsPort2;
    st.cfg.gpsOnTnc = c.gpsOnTnc;
    st.cfg.hsp = c.hsp;
    st.cfg.dfUnit = c.df ? -1 : 0;
    // The keys must be waiting before the dialog starts. Each reply ends with Enter, so an empty
    // one is Enter alone.
    for (const auto& r : c.replies) {
      for (char ch : r) st.plat.TypeAhead(std::string(1, ch));
      st.plat.TypeAhead("\r");
    }
    GpsPeriodsDialog(st);
    EXPECT_EQ(st.cfg.devPeriod, c.wantFix) << c.replies[0];
    EXPECT_EQ(st.tx.MovePer, c.wantMove) << c.replies[0];
    EXPECT_EQ(st.tx.PosPer, c.wantPosPer) << c.replies[0];
  }
}

}  // namespace
}  // namespace zova
