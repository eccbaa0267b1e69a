// The receive routine with an ARNAV receiver on the TNC port: the burst becomes the own record,
// a waypoint record a report line of its own.
#include <gtest/gtest.h>

#include <vector>

#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "gps/arnav.h"
#include "gps/arnav_station.h"
#include "platform/serial.h"
#include "receive/receive.h"
#include "test_station.h"

namespace zova {

using namespace zova::gps;
using namespace zova::files;
using namespace zova::receive;

namespace {

using namespace zova::test;

TEST(Arnav, ReceiveRoutineStoresTheOwnRecordAndTheWaypoint) {
  ArnavStation a('/');
  auto& st = a.st();
  st.cfg.arnav = true;
  OpenHourSlot(st, 12);
  a.tnc->Feed("\x02" "AN 38 5911\rBW 076 2911\rC090\rD025\rWHOME1 N 38 5811 W 076 2811\r");
  RxLoop(st);
  EXPECT_EQ(st.tbl.PList[0].cols(18, 51), "@151200/3859.11N/07629.11W'090/025");
  int w = FindP(st, "HOME1     ");
  ASSERT_GT(w, 0);
  EXPECT_EQ(st.tbl.PList[w].cols(26, 44), "3858.11N/07628.11Wo");
}

}  // namespace
}  // namespace zova
