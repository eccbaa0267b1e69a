// The ARNAV reader: a burst of lettered records on the TNC port becomes the own report, a
// waypoint record a report line of its own.
#include <gtest/gtest.h>

#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "gps/arnav.h"
#include "gps/arnav_station.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova {

using namespace zova::gps;

namespace {

using namespace zova::test;

TEST(Arnav, BurstBecomesTheOwnReport) {
  struct Case {
    const char* what;
    std::string first;  // the record on the line that carried the STX
    std::string rest;   // what follows on the port
    char symbol;
    std::string want;      // the report
    std::string followOn;  // the waypoint's line
  };
  const std::vector<Case> cases = {
      {"position, course and speed", "AN 38 5911", "\nBW 076 2911\r\nC090\r\nD025\r\n", '/',
       "@151200/3859.11N/07629.11W'090/025/ARNAV/ARNAV data", ""},
      {"own symbol kept unless it is the dot", "AN 38 5911", "BW 076 2911\rC090\rD025\r", '>',
       "@151200/3859.11N/07629.11W>090/025/ARNAV/ARNAV data", ""},
      {"dashes read as zero", "AS 33 5200", "BE 151 1230\rC---\rD-12\r", '/',
       "@151200/3352.00S/15112.30E'000/000/ARNAV/ARNAV data", ""},
      {"no latitude record", "X", "BW 076 2911\rC090\rD025\r", '/', "@151200/0000.00N/07629.11W'090/025/ARNAV/ARNAV data",
       ""},
      {"altitude cut to the template", "AN 38 5911", "BW 076 2911\rC090\rD025\r@b 01234\r", '/',
       "@151200/3859.11N/07629.11W'090/025/A=001/ARNAV data", ""},
      {"waypoint", "AN 38 5911", "BW 076 2911\rWHOME1 N 38 5811 W 076 2811\r", '/',
       "@151200/3859.11N/07629.11W'000/000/ARNAV/ARNAV data", "HOME1>ZOVA:!3858.11N/07628.11WoWayPoint"},
      {"short waypoint is skipped", "AN 38 5911", "WHOME1 N 38 5811\r", '/',
       "@151200/3859.11N/00000.00W'000/000/ARNAV/ARNAV data", ""},
      {"damaged latitude is skipped", "AN 3x 5911", "BW 076 2911\r", '/',
       "@151200/0000.00N/07629.11W'000/000/ARNAV/ARNAV data", ""},
  };
  for (const auto& c : cases) {
    ArnavStation a(c.symbol);
    a.tnc->Feed(c.rest);
    ArnavFix fix = ArnavRead(a.st(), "N0GPS    >ZOVA:\x02" + c.first);
    EXPECT_EQ(fix.report, c.want) << c.what;
    EXPECT_EQ(fix.line, "N0GPS    >ZOVA:" + c.want) << c.what;
    EXPECT_EQ(fix.followOn, c.followOn) << c.what;
    EXPECT_EQ(a.st().plat.ComWaiting(1), 0) << c.what << ": the rest of the burst is read";
  }
}

}  // namespace
}  // namespace zova
