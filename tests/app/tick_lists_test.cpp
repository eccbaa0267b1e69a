// The periodic tick rolls the HEARD LOG hour when the stamp's hour changes.
#include "lists/maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tick.h"
#include "core/station.h"
#include "files/history.h"
#include "lists/maintenance_station.h"
#include "lists/pages.h"
#include "test_station.h"

namespace zova {

using namespace zova::lists;
using namespace zova::files;
using namespace zova::app;

namespace {

using namespace zova::test;

// Steps a station's clock by hand and checks the hour slots after each tick; the empty subclass
// gives these tests their own suite name on the shared fixture.
class TickListsTest : public MaintenanceTest {};

TEST_F(TickListsTest, TickRollsTheHourWhenTheStampHourChanges) {
  Tick(st());
  ASSERT_EQ(t().HrSlots, 1);
  // Slots count from 1, and element 0 of a slot is its hour.
  EXPECT_EQ(t().Heard[1][0], 12);
  EXPECT_EQ(st().msg.Mail[1].trimmed(), "TIME * TICK:06-15-2024 12:00:00");
  ts_.clock().Advance(1800);
  // At 12:30 the hour is still 12, so no slot is added.
  Tick(st());
  EXPECT_EQ(t().HrSlots, 1);
  // Another half hour reaches 13:00, which opens slot 2.
  ts_.clock().Advance(1800);
  Tick(st());
  EXPECT_EQ(t().HrSlots, 2);
  EXPECT_EQ(t().Heard[2][0], 13);
}

}  // namespace
}  // namespace zova
