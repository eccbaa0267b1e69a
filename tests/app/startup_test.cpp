// Start-up on the fake platform: the graphics probe's outcomes, a station that reads its
// configuration, and the DOS command coming back to the same screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/startup.h"
#include "core/station.h"
#include "core/tables.h"
#include "files/config.h"
#include "files/filemenu.h"
#include "platform/stationdir.h"
#include "test_station.h"

namespace zova {

using namespace zova::files;
using namespace zova::app;

namespace {

using test::TestStation;

// A station directory as a new install has it, plus a configuration for a station without a TNC.
void Prepare(TestStation& ts) {
  std::string msg;
  ASSERT_TRUE(platform::StationDir::FillFrom(ts.dir(), std::string(ZOVA_SOURCE_DIR) + "/data", &msg)) << msg;
  auto& st = ts.st();
  st.cfg.tncPort = "NONE";
  st.cfg.tncPortOn = false;
  st.core.Rows43Ok = 43;  // as saved on a station with a 350-line screen
  BuildOwnRecords(st, "W1AW");
  ASSERT_EQ(WriteConfig(st), 0);
}

TEST(StartUp, GraphicsProbeOutcomes) {
  struct Case {
    const char* forced;
    const char* display;
    int height, colours;
    float vscale;
  } cases[] = {
      {"", "VGA", 350, 16, 1},
      {"EGA", "EGA", 200, 16, 1},
      {"CGA", "CGA", 200, 2, 0.5714f},
  };
  for (const auto& c : cases) {
    TestStation ts;
    Prepare(ts);
    StartOptions opt;
    opt.display = c.forced;
    ASSERT_TRUE(StartUp(ts.st(), opt)) << c.forced;
    EXPECT_EQ(ts.st().core.Display, c.display);
    EXPECT_EQ(ts.st().scr().Height(), c.height) << c.forced;
    EXPECT_EQ(ts.st().scr().Colours(), c.colours) << c.forced;
    EXPECT_FLOAT_EQ(ts.st().core.VScale, c.vscale) << c.forced;
    // The saved 43 holds only where the screen has the lines for it.
    EXPECT_EQ(ts.st().core.Rows43Ok, c.height == 350 ? 43 : 25) << c.forced;
  }
}

TEST(StartUp, ReadsTheConfigurationAndShowsTheMapPage) {
  TestStation ts;
  Prepare(ts);
  auto& st = ts.st();
  BuildOwnRecords(st, "NOCALL");
  ASSERT_TRUE(StartUp(st, {}));
  EXPECT_TRUE(st.core.configLoaded);
  EXPECT_EQ(st.tbl.PList[0].cols(1, 10), "W1AW      ");
  EXPECT_EQ(st.tbl.LList[0].cols(1, 10), "W1AW      ");
  EXPECT_EQ(st.core.tncCom, 0);
  EXPECT_EQ(st.scr().TextRow(23).rfind("| TNC |", 0), 0u) << st.scr().TextDump();
}

TEST(DosShell, WithoutATerminalSaysSoAndRestoresTheScreen) {
  TestStation ts;
  Prepare(ts);
  auto& st = ts.st();
  StartOptions ega;
  ega.display = "EGA";
  ASSERT_TRUE(StartUp(st, ega));
  // Standard input is not a terminal here, whatever runs the test.
  int saved = dup(0);
  int null = open("/dev/null", O_RDONLY);
  dup2(null, 0);
  DosShell(st);
  dup2(saved, 0);
  close(null);
  close(saved);
  EXPECT_EQ(st.scr().Height(), 200) << "the probe's mode is back";
  EXPECT_EQ(st.scr().TextRow(23).rfind("| TNC |", 0), 0u) << st.scr().TextDump();
  EXPECT_EQ(st.scr().TextRow(25).rfind("No terminal to run a shell on", 0), 0u) << st.scr().TextDump();
}

TEST(Config, DefaultLinesAndFileName) {
  TestStation ts;
  std::string text = ConfigText(ts.st());
  EXPECT_NE(text.find("\r\n 1200 , Maximum time period between packets\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"COM1:\",\"TNC\"\r\n"), std::string::npos) << text;
  // "/GPS" on the command line selects \CFIG71.GPS.
  ParseSwitches(ts.st(), {"/GPS"});
  EXPECT_EQ(ConfigName(ts.st()), "\\CFIG71.GPS");
}


}  // namespace
}  // namespace zova
