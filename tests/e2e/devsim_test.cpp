// devsim as a station's second port meets it: a feed file played in order at its pace from
// the moment the port is opened, looping, held while nobody has the port open; lines from
// standard input with another line end; raw bytes in chunks. It sleeps between pieces.
#include <gtest/gtest.h>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

const std::string kDevsim = ZOVA_BUILD_DIR "/devsim";

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Arrival {
  std::string line;
  double at;
};

// Reads until n lines ended by end have come; each with the time it was seen.
std::vector<Arrival> ReadLines(Terminal& t, size_t n, const std::string& end, double seconds) {
  std::vector<Arrival> got;
  size_t used = 0;
  t.ReadUntil(
      [&](const std::string& seen) {
        for (size_t e; got.size() < n && (e = seen.find(end, used)) != std::string::npos; used = e + end.size())
          got.push_back({seen.substr(used, e - used), Now()});
        return got.size() >= n;
      },
      seconds);
  return got;
}

int Stop(Process& p) {
  kill(p.pid(), SIGTERM);
  return p.Wait(5);
}

TEST(Devsim, PlaysAFeedInOrderAtItsPaceLoopsAndHoldsWhileThePortIsClosed) {
  TempDir tmp;
  WriteFile(tmp / "feed.txt", "# a weather station\n*80A9600000120\n1.0\t*9129300000120\n\t#E1C8000000123\n");
  auto link = tmp / "wx";
  Process dev(kDevsim, {"--pty", link.string(), "--feed", (tmp / "feed.txt").string(), "--period", "0.2", "--loop"},
              tmp / "dev.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << dev.Output();
  // Nobody has the port open yet: the feed waits for the station instead of playing to no one.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));

  Terminal port(link);
  ASSERT_TRUE(port.ok());
  double opened = Now();
  auto got = ReadLines(port, 4, "\r\n", 20);
  ASSERT_EQ(got.size(), 4u) << port.seen();
  EXPECT_EQ(port.seen(), "*80A9600000120\r\n*9129300000120\r\n#E1C8000000123\r\n*80A9600000120\r\n");
  // The pauses (generous below, as a busy machine only makes them longer).
  EXPECT_GE(got[0].at - opened, 0.15);
  EXPECT_GE(got[1].at - got[0].at, 0.8);
  EXPECT_GE(got[2].at - got[1].at, 0.15);
  EXPECT_GE(got[3].at - got[2].at, 0.15);

  // The port closed before the next line is due: the line waits for the next opening.
  port.Close();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Terminal again(link);
  double reopened = Now();
  auto next = ReadLines(again, 1, "\r\n", 10);
  ASSERT_EQ(next.size(), 1u) << again.seen();
  EXPECT_EQ(next[0].line, "*9129300000120");
  EXPECT_LT(next[0].at - reopened, 1.0) << "an overdue line goes out as soon as the port is open";

  EXPECT_LT(dev.CpuSeconds(), 0.5) << "devsim sleeps while it waits";
  EXPECT_EQ(Stop(dev), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "the link is removed at the end";
}

TEST(Devsim, PlaysLinesFromStandardInputWithTheChosenLineEnd) {
  TempDir tmp;
  auto link = tmp / "df";
  Process dev(kDevsim, {"--pty", link.string(), "--feed", "-", "--eol", "cr", "--period", "0.1"}, tmp / "dev.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << dev.Output();
  Terminal port(link);
  ASSERT_TRUE(port.ok());
  dev.Send("  10\n  20\n");
  EXPECT_TRUE(port.ReadUntil("  10\r  20\r", 10)) << port.seen();
  // A comment is skipped, and the last line needs no line end of its own.
  dev.Send("# no signal follows\n 999");
  dev.CloseInput();
  EXPECT_TRUE(port.ReadUntil(" 999\r", 10)) << port.seen();
  EXPECT_EQ(port.seen(), "  10\r  20\r 999\r");
  EXPECT_EQ(Stop(dev), 0);
}

TEST(Devsim, RawFeedsGoOutInChunksAsTheyStand) {
  TempDir tmp;
  WriteFile(tmp / "raw.bin", "#AB\r\nCDE");
  auto link = tmp / "df";
  Process dev(kDevsim, {"--pty", link.string(), "--feed", (tmp / "raw.bin").string(), "--raw", "--chunk", "3",
                        "--period", "0.2", "--loop"},
              tmp / "dev.out");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(link); }, 10)) << dev.Output();
  Terminal port(link);
  ASSERT_TRUE(port.ok());
  double opened = Now();
  ASSERT_TRUE(port.ReadUntil([](const std::string& s) { return s.size() >= 10; }, 10)) << port.seen();
  EXPECT_EQ(port.seen().substr(0, 10), "#AB\r\nCDE#A");
  EXPECT_GE(Now() - opened, 0.7) << "four chunks, each after its period";
  EXPECT_EQ(Stop(dev), 0);
}

}  // namespace
}  // namespace zova::e2e
