// A text-TNC station and a station on another kind of TNC on one simulated channel with a
// digipeater: a KISS TNC on a pseudo-terminal, a software modem's KISS port over TCP, a
// network text TNC over TCP. Each sees the other's position, they exchange acknowledged
// messages, digipeated packets show their "*" alike, and a TNC reached over TCP that goes
// away is reported, waited for without spinning and used again when it is back.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string RowStarting(const std::string& dump, const std::string& start) {
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);)
    if (row.rfind(start, 0) == 0) return row;
  return "";
}

struct Kind {
  const char* name;
  bool kiss, tcp;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class OtherTnc : public ::testing::TestWithParam<Kind> {};

TEST_P(OtherTnc, StationsHearEachOtherAndExchangeAcknowledgedMessages) {
  const Kind kind = GetParam();
  TempDir tmpA, tmpB, chan;
  Process digi(ZOVA_BUILD_DIR "/tncsim", WithClockStart({"--channel", chan.path().string(), "--digi", "DIGI1"}), chan / "digi.out");
  LiveStation a(tmpA), b(tmpB);
  b.kiss = kind.kiss;
  b.tcp = kind.tcp;
  const std::vector<std::string> onChannel{"--channel", chan.path().string()};
  ASSERT_EQ(a.Start(onChannel), "");
  ASSERT_EQ(b.Start(onChannel, {{1, "KB2XYZ    010000 @010000/3848.00N/09731.00W-second station"},
                                {2, "KB2XYZ    010000 @010000/station B on the channel"}}),
            "");
  if (kind.kiss) {
    // The KISS TNC got its parameters from the station's interpreter, and nothing it could
    // not read.
    ASSERT_TRUE(WaitUntil([&] { return Has(b.LogText(), "kiss\tFULLDUP 0"); }, 10)) << b.LogText();
    for (const char* p : {"kiss\tTXDELAY 33\n", "kiss\tPERSIST 63\n", "kiss\tSLOTTIME 10\n"})
      EXPECT_TRUE(Has(b.LogText(), p)) << p << b.LogText();
  }

  // Each station's own position reaches the other, heard direct and through the digipeater.
  ASSERT_TRUE(WaitUntil([&] { return Has(a.LogText(), "conv\tN0DEMO>ZOVA,RELAY:@"); }, 30)) << a.LogText();
  ASSERT_TRUE(WaitUntil([&] { return Has(b.LogText(), "conv\tKB2XYZ>ZOVA,RELAY:@"); }, 30)) << b.LogText();
  std::string positsA, positsB;
  int n = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        positsA = a.Text("pa" + std::to_string(n) + ".txt", "key P\n");
        positsB = b.Text("pb" + std::to_string(n++) + ".txt", "key P\n");
        return Has(RowStarting(positsA, "KB2XYZ"), "3848.00N/09731.00W-second station") &&
               Has(RowStarting(positsB, "N0DEMO"), "3848.00N/09730.00W-ZOVA demo station");
      },
      30))
      << positsA << positsB;
  // The digipeated copies: the "*" after the digipeater that repeated it, on both kinds.
  std::string viewA = a.Text("va.txt", "key V\n"), viewB = b.Text("vb.txt", "key V\n");
  EXPECT_TRUE(Has(viewA, " KB2XYZ>ZOVA,DIGI1*:@")) << viewA;
  EXPECT_TRUE(Has(viewB, " N0DEMO>ZOVA,DIGI1*:@")) << viewB;
  EXPECT_TRUE(Has(viewB, " N0DEMO>ZOVA,RELAY:@")) << "heard direct too\n" << viewB;
  if (kind.kiss) {
    EXPECT_TRUE(Has(Row(viewB, 1), "VIEW BUFFER: KISS bad frames: 0 ")) << viewB;
  } else {
    EXPECT_FALSE(Has(viewB, "KISS")) << viewB;
  }

  // A message each way, each acknowledged.
  a.zova().Send("key S\ntype KB2XYZ\ntype hello to b\n");
  b.zova().Send("key S\ntype N0DEMO\ntype hello to a\n");
  ASSERT_TRUE(WaitUntil([&] { return Has(b.LogText(), "conv\tKB2XYZ>ZOVA,RELAY:N0DEMO   :ack1"); }, 30))
      << b.LogText();
  ASSERT_TRUE(WaitUntil([&] { return Has(a.LogText(), "conv\tN0DEMO>ZOVA,RELAY:KB2XYZ   :ack1"); }, 30))
      << a.LogText();
  std::string msgsA, msgsB;
  n = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        msgsA = a.Text("ma" + std::to_string(n) + ".txt", "key R\n");
        msgsB = b.Text("mb" + std::to_string(n++) + ".txt", "key R\n");
        return Has(msgsA, "To KB2XYZ   :*ACK* to b") && Has(msgsA, "Fm KB2XYZ   :hello to a") &&
               Has(msgsB, "To N0DEMO   :*ACK* to a") && Has(msgsB, "Fm N0DEMO   :hello to b");
      },
      30))
      << msgsA << msgsB;

  if (kind.tcp) {
    // The TNC behind the TCP port goes away: reported as a vanished device is ("  I/O-glitch-"
    // at column 52, whose end the countdown at column 60 may already cover), and waited for
    // at next to no cost.
    b.StopTnc();
    std::string gone;
    n = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          std::string top = Row(gone = b.Text("g" + std::to_string(n++) + ".txt"), 1);
          return top.size() >= 59 && top.compare(51, 8, "  I/O-gl") == 0;
        },
        20))
        << gone;
    double cpu = b.zova().CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LT(b.zova().CpuSeconds() - cpu, 0.5);
    // Back again: the station connects by itself, with all it held, and works on.
    ASSERT_EQ(b.RestartTnc(), "");
    if (kind.kiss) {
      EXPECT_TRUE(WaitUntil([&] { return CountOf(b.LogText(), "kiss\tTXDELAY 33\n") == 2; }, 20)) << b.LogText();
    } else {
      EXPECT_TRUE(WaitUntil([&] { return CountOf(b.LogText(), "cmd\tMYCALL KB2XYZ\n") == 2; }, 20))
          << "a network text TNC that restarted is initialised again\n" << b.LogText();
    }
    a.zova().Send("key S\ntype KB2XYZ\ntype once more\n");
    ASSERT_TRUE(WaitUntil([&] { return Has(b.LogText(), "conv\tKB2XYZ>ZOVA,RELAY:N0DEMO   :ack2"); }, 40))
        << b.LogText();
    msgsB = b.Text("mb-after.txt", "key R\n");
    EXPECT_TRUE(Has(msgsB, "Fm N0DEMO   :hello to b")) << msgsB;
    EXPECT_TRUE(Has(msgsB, "Fm N0DEMO   :once more")) << msgsB;
  }
  EXPECT_EQ(a.End(), 0) << a.zova().Output();
  EXPECT_EQ(b.End(), 0) << b.zova().Output();
}

INSTANTIATE_TEST_SUITE_P(Tncs, OtherTnc,
                         ::testing::Values(Kind{"KissOnAPseudoTerminal", true, false}, Kind{"KissOverTcp", true, true},
                                           Kind{"TextTncOverTcp", false, true}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zova::e2e
