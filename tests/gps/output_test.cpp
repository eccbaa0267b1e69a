// NMEA output to a navigation display, NMEA file lines for replay, and the street file.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "gps/nmeaout.h"
#include "gps/streetlog.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::gps;

namespace {

using test::TestStation;

// Runs position records through the NMEA output, the NMEA line reader and the street file, and
// compares the exact text that comes out. Each test works on an OutStation, a station with
// in-memory files whose port 2 is a MemoryPort, so bytes sent to the display and files written can
// be read back as strings. The station takes ownership of the port, and display is only a borrowed
// pointer to it. The table tests build a new station for each case, so output and settings from
// one case can't leak into the next.
struct OutStation {
  TestStation ts{test::Files::InMemory};
  platform::MemoryPort* display = nullptr;
  OutStation() {
    auto& st = ts.st();
    UpdateStamps(st);
    BuildOwnRecords(st, "N0GPS");
    auto port = std::make_unique<platform::MemoryPort>();
    // The pointer has to be taken before the move below, which leaves port empty.
    display = port.get();
    ts.plat().SetPort(2, std::move(port));
    display->Open("mem", 4800, 1024);
    st.core.port2Com = 2;
    st.cfg.otherDevice = true;
  }
  Station& st() { return ts.st(); }
};

TEST(NmeaOut, SentencesForTheDisplay) {
  struct Case {
    std::string record;
    int zone;
    std::string want;
  };
  // The record's 12:00 is shifted by the zone: 12 - 5 = 07, 12 - 15 = -3 and then 21, 12 + 13 =
  // 25. Course and speed 090/025 add the $GPVTG sentence, and /A=000123 fills the altitude field,
  // which stays empty otherwise.
  const std::vector<Case> cases = {
      {"N0CALL    151200 @151200/3859.11N/07629.11W>090/025/A=000123", -5,
       "$GPGGA,070000,3859.11,N,07629.11,W,1,,,000123,F,,,,\r\n$GPVTG,090,T,,M,025,N,,K\r\n"},
      // Southern and eastern positions still go out as north and west.
      {"N0CALL    151200 @151200/3859.11S/07629.11E>", 2, "$GPGGA,140000,3859.11,N,07629.11,W,1,,,,F,,,,\r\n"},
      // An hour below 0 gains 24; above 23 it is not reduced.
      {"N0CALL    151200 @151200/3859.11N/07629.11W>", -15, "$GPGGA,210000,3859.11,N,07629.11,W,1,,,,F,,,,\r\n"},
      {"N0CALL    151200 @151200/3859.11N/07629.11W>", 13, "$GPGGA,250000,3859.11,N,07629.11,W,1,,,,F,,,,\r\n"},
      // A PHG comment is no course/speed pair.
      {"N0CALL    151200 @151200/3859.11N/07629.11W#PHG5360/W1", -5,
       "$GPGGA,070000,3859.11,N,07629.11,W,1,,,,F,,,,\r\n"},
  };
  for (const auto& c : cases) {
    OutStation o;
    o.st().cfg.timeZone = c.zone;
    o.st().tbl.PList[1] = c.record;
    o.st().tbl.PCnt = 1;
    NmeaOut(o.st(), 1);
    EXPECT_EQ(o.display->TakeWritten(), c.want) << c.record;
  }
  // Nothing without the navigation display.
  OutStation o;
  o.st().cfg.otherDevice = false;
  o.st().tbl.PList[1] = cases[0].record;
  NmeaOut(o.st(), 1);
  EXPECT_EQ(o.display->TakeWritten(), "");
}

TEST(NmeaLine, FileLinesBecomeRecords) {
  struct Case {
    std::string line;
    std::string want;  // from column 18; "" = no record
  };
  // Numbers are cut, not rounded: 29.5678 minutes give 29.56, speed 5.5 gives 005 and course 54.7
  // gives 054. Altitude goes from metres to feet, so 25.0 becomes 82. Missing course and speed
  // read NUL/NUL in $GPRMC, but a $GPVTG without speed gives no record at all.
  const std::vector<Case> cases = {
      {"$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,*hh", "@151234z3859.12N/07629.56W//A=000082"},
      {"$GPGGA,123456,3859.1234,N,07629.5678,W", "@151234z3859.12N/07629.56W/"},
      {"$GPRMC,123456,A,3859.1234,N,07629.5678,W,012.4,054.2,150624,,", "@151234z3859.12N/07629.56W/054/012"},
      {"$GPRMC,123456,A,3859.1234,N,07629.5678,W,,,150624,,", "@151234z3859.12N/07629.56W/NUL/NUL"},
      {"$GPRMC,123456,A,3859.1234,N,07629.5678,W,5.5,54.7,150624,,", "@151234z3859.12N/07629.56W/054/005"},
      {"$GPRMC,123456,V,3859.1234,N,07629.5678,W,012,054,150624,,", ""},
      {"$GPVTG,054,T,,M,012,N,022,K", "/054/012"},
      {"$GPVTG,054,T,,M,,N,,K", ""},
      {"$GPGGA,123456,,N,07629.5678,W,1", ""},
      {"$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74", ""},
      {"hello", ""},
  };
  for (const auto& c : cases) {
    OutStation o;
    std::string rec = NmeaLine(o.st(), c.line);
    // Ten blanks where a callsign would stand, plus the seven characters of "151200 ", make 17, so
    // want starts at column 18.
    EXPECT_EQ(rec, c.want.empty() ? "" : std::string(10, ' ') + "151200 " + c.want) << c.line;
  }
}

TEST(StreetLog, NewestFiftyStationsWithAPosition) {
  // Longitude changes sign on the way out: 97.25 is written as -97.25 and -151.25 as 151.25.
  // Latitude keeps its sign, with a blank in place of a plus.
  EXPECT_EQ(StreetLine(38.5f, 97.25f, '>', "N0CALL-9 "), " 38.5         -97.25         Type> N0CALL-9 ");
  EXPECT_EQ(StreetLine(-33.875f, -151.25f, '-', "VK2ABC   "), "-33.875        151.25        Type- VK2ABC   ");

  OutStation o;
  auto& t = o.st().tbl;
  // The newest 50 of 70 are entries 21 to 70; without entry 30 that leaves the 49 lines expected
  // below.
  t.PCnt = 70;
  for (int i = 1; i <= 70; ++i) {
    std::string call = (i < 10 ? "ST0" : "ST") + std::to_string(i);
    call.resize(10, ' ');
    // Entry 30 has no position and is left out.
    t.PList[i] = call + "151200 @151200/" + (i == 30 ? "0000.00N/00000.00W" : "3830.00N/09715.00W") + ">";
  }
  o.st().cfg.streetLog = true;
  StreetLog(o.st());
  std::string file = o.ts.files().Text("temp.pos").value_or("");
  std::vector<std::string> lines;
  std::istringstream in(file);
  // getline splits at the line feed only, so the carriage return stays on each line and is part of
  // the comparison.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // This must stop the test on failure, because front() and back() are undefined on an empty
  // vector.
  ASSERT_EQ(lines.size(), 49u) << file;
  EXPECT_EQ(lines.front(), " 38.5         -97.25         Type> ST21     \r");
  EXPECT_EQ(lines.back(), " 38.5         -97.25         Type> ST70     \r");
  EXPECT_EQ(file.find("ST30"), std::string::npos);
  EXPECT_EQ(o.ts.files().Text("STREETS.GPS"), file);
  EXPECT_NE(o.st().scr().TextRow(1).find(" *** outputing STREETS.GPS *** "), std::string::npos);
}

TEST(StreetLog, MainLoopStepWritesOncePerDevicePeriod) {
  OutStation o;
  auto& st = o.st();
  st.cfg.devPeriod = 30;
  st.tbl.PList[0] = "N0GPS     151200 @151200/3830.00N/09715.00W>";
  StreetLogStep(st);
  EXPECT_FALSE(o.ts.files().Text("STREETS.GPS")) << "the street log is off";
  st.cfg.streetLog = true;
  // This call writes at once although the clock hasn't moved, so the call made with the log off
  // did not use up the period.
  StreetLogStep(st);
  ASSERT_TRUE(o.ts.files().Text("STREETS.GPS"));
  // With the file removed, finding it again can only mean a new write.
  o.ts.files().Remove("STREETS.GPS");
  o.ts.clock().Advance(20);
  StreetLogStep(st);
  EXPECT_FALSE(o.ts.files().Text("STREETS.GPS")) << "within the period";
  // 20 + 11 = 31, just past the period of 30.
  o.ts.clock().Advance(11);
  StreetLogStep(st);
  EXPECT_TRUE(o.ts.files().Text("STREETS.GPS"));
}

}  // namespace
}  // namespace zova
