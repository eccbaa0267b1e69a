// The VIEW page's title: a TNC port that counts broken frames (a KISS TNC) shows the count
// beside the title; a plain text TNC's title stays as it always was.
#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "lists/pages.h"
#include "platform/serial.h"
#include "test_station.h"

namespace zova::lists {
namespace {

// A port standing in for a framed link that has dropped some frames.
class FramedPort : public platform::MemoryPort {
 public:
  long BadFrames() const override { return bad; }
  long bad = 0;
};

TEST(ViewTitle, ShowsTheBadFramesOfAFramedLinkAndNothingForAPlainPort) {
  struct Case {
    long bad;  // -1: a plain port
    const char* title;
  };
  const Case cases[] = {
      {-1, " *** LAST 12 packets in VIEW BUFFER:"},
      {0, " *** LAST 12 packets in VIEW BUFFER: KISS bad frames: 0"},
      {2, " *** LAST 12 packets in VIEW BUFFER: KISS bad frames: 2"},
  };
  for (const auto& c : cases) {
    test::TestStation ts;
    auto& st = ts.st();
    auto port = std::make_unique<FramedPort>();
    port->bad = c.bad;
    if (c.bad < 0) ts.plat().SetPort(1, std::make_unique<platform::MemoryPort>());
    else ts.plat().SetPort(1, std::move(port));
    ASSERT_EQ(ts.plat().com(1).Open("mem", 9600, 2048), 0);
    st.core.tncCom = 1;
    ShowView(st, true);
    std::string title = c.title;
    title.resize(80, ' ');
    EXPECT_EQ(st.scr().TextRow(1), title) << c.bad;
  }
}

}  // namespace
}  // namespace zova::lists
