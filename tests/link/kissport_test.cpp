// The KISS port over an in-memory device: the parameters at link start, on every change and
// after a reconnection; converse lines as UI frames; heard frames as the monitored lines
// the interpreter's settings ask for; a receive buffer that never overflows however much
// the device sends; frames cut by a gap in the device's stream dropped instead of joined to
// the next; the bad-frame count the port reports; and the TNC port put behind the link.
#include "link/kissport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ax25.h"
#include "link/kiss.h"
#include "platform/error.h"
#include "test_station.h"

namespace zova::link {
namespace {

// A device that can vanish the way a serial device or a TCP peer does: its next Waiting()
// throws the loss once, and it comes back as a new connection.
class LossyPort : public platform::MemoryPort {
 public:
  int Waiting() override {
    if (lose) {
      lose = false;
      ++reconnects;
      throw platform::IoError(platform::kErrDeviceIo, "lost");
    }
    return MemoryPort::Waiting();
  }
  unsigned Connections() const override { return MemoryPort::Connections() + reconnects; }
  bool lose = false;
  unsigned reconnects = 0;
};

std::string Data(const Frame& f, int port = 0) { return KissFrame(port, KissCommand::Data, EncodeUi(f)); }

std::string Params(int txdelay, int persist, int slot, int fulldup) {
  return KissParameter(0, KissCommand::TxDelay, txdelay) + KissParameter(0, KissCommand::Persistence, persist) +
         KissParameter(0, KissCommand::SlotTime, slot) + KissParameter(0, KissCommand::FullDuplex, fulldup);
}

const Frame kHeard{"KB2XYZ-7", "APRS", {{"DIGI1", true}, {"WIDE2-1", false}}, "!3848.00N/09731.00W-hi"};

class KissPortTest : public ::testing::Test {
 protected:
  KissPortTest() : clock_({2024, 6, 15, 12, 0, 0}) {
    auto dev = std::make_unique<LossyPort>();
    device = dev.get();
    port = std::make_unique<KissPort>(std::move(dev), clock_);
    EXPECT_EQ(port->Open("mem", 9600, 2048), 0);
  }
  // What the station reads after the device sent bytes.
  std::string Hear(const std::string& bytes) {
    device->Feed(bytes);
    return port->Read(port->Waiting());
  }
  // The station's lines, as InitTnc sends them.
  void Say(std::initializer_list<const char*> lines) {
    for (const char* l : lines) port->Write(std::string(l) + "\r");
  }

  platform::FakeClock clock_;
  LossyPort* device = nullptr;
  std::unique_ptr<KissPort> port;
};

TEST_F(KissPortTest, ParametersGoOutAtLinkStartOnEveryChangeAndAfterAReconnection) {
  EXPECT_EQ(device->TakeWritten(), Params(33, 63, 10, 0)) << "the interpreter's defaults at link start";
  Say({"\x03\x03\x03", "ECHO OFF", "TXD 50"});
  EXPECT_EQ(device->TakeWritten(), KissParameter(0, KissCommand::TxDelay, 50));
  Say({"TXD 50", "MONITOR ON", "TXDELAY"});
  EXPECT_EQ(device->TakeWritten(), "") << "nothing changed";
  Say({"PERSIST 128", "SLOT 5", "FULLDUP ON"});
  EXPECT_EQ(device->TakeWritten(), KissParameter(0, KissCommand::Persistence, 128) +
                                       KissParameter(0, KissCommand::SlotTime, 5) +
                                       KissParameter(0, KissCommand::FullDuplex, 1));

  // The device vanishes and comes back: it gets every setting again.
  device->lose = true;
  EXPECT_THROW(port->Waiting(), platform::IoError);
  EXPECT_NO_THROW(port->Waiting());
  EXPECT_EQ(device->TakeWritten(), Params(50, 128, 5, 1));
  EXPECT_EQ(port->stats().bad, 0) << "no frame was in progress";
}

TEST_F(KissPortTest, ConverseLinesGoOutAsUiFramesAndCommandsAreAnsweredAsByATextTnc) {
  device->TakeWritten();
  Say({"\x03\x03\x03", "ECHO OFF", "AUTOLF OFF", "MYCALL KB1ABC-9", "UN ZOVA VIA RELAY,WIDE2-2"});
  std::string printed = port->Read(port->Waiting());
  EXPECT_EQ(printed.find('?'), std::string::npos) << printed;
  Say({"UN"});
  EXPECT_EQ(port->Read(port->Waiting()), "\rUNPROTO ZOVA VIA RELAY,WIDE2-2\rcmd:");
  Say({"conv", "hello there"});
  EXPECT_EQ(device->TakeWritten(), Data({"KB1ABC-9", "ZOVA", {{"RELAY", false}, {"WIDE2-2", false}}, "hello there"}));

  // On another KISS port of the TNC the frame carries that port's nibble.
  auto dev = std::make_unique<platform::MemoryPort>();
  auto* raw = dev.get();
  KissPort two(std::move(dev), clock_, 2);
  ASSERT_EQ(two.Open("mem", 9600, 2048), 0);
  raw->TakeWritten();
  two.Write("MYCALL N0CALL\rUN CQ\rconv\rx\r");
  EXPECT_EQ(raw->TakeWritten(), Data({"N0CALL", "CQ", {}, "x"}, 2));
}

TEST_F(KissPortTest, HeardFramesBecomeTheMonitoredLinesTheSettingsAskFor) {
  struct Case {
    std::vector<const char*> settings;
    std::string line;
  } cases[] = {
      {{}, "KB2XYZ-7>APRS,DIGI1*,WIDE2-1:!3848.00N/09731.00W-hi\r\n"},  // AUTOLF is on at power-up
      {{"AUTOLF OFF"}, "KB2XYZ-7>APRS,DIGI1*,WIDE2-1:!3848.00N/09731.00W-hi\r"},
      {{"AUTOLF OFF", "MRPT OFF"}, "KB2XYZ-7>APRS:!3848.00N/09731.00W-hi\r"},
      {{"AUTOLF OFF", "HEADERLN ON"}, "KB2XYZ-7>APRS,DIGI1*,WIDE2-1:\r!3848.00N/09731.00W-hi\r"},
      {{"AUTOLF OFF", "MSTAMP ON"}, "KB2XYZ-7>APRS,DIGI1*,WIDE2-1 [06/15/24 12:00:00]:!3848.00N/09731.00W-hi\r"},
      {{"MONITOR OFF"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto dev = std::make_unique<platform::MemoryPort>();
    auto* mem = dev.get();
    KissPort fresh(std::move(dev), clock_);
    ASSERT_EQ(fresh.Open("mem", 9600, 2048), 0);
    fresh.Write("\x03" "ECHO OFF\r");
    for (const char* s : c.settings) fresh.Write(std::string(s) + "\r");
    fresh.Write("conv\r");
    fresh.Read(fresh.Waiting());
    mem->Feed(Data(kHeard));
    EXPECT_EQ(fresh.Read(fresh.Waiting()), c.line);
  }
}

TEST_F(KissPortTest, TheInformationFieldEndsAtItsLineEndAndOnlyTextPacketsAreShown) {
  Say({"\x03", "ECHO OFF", "AUTOLF OFF", "conv"});
  port->Read(port->Waiting());
  Frame spoof = kHeard;
  spoof.info = "hi\rN0FAKE>APRS:!0000.00N/00000.00W-not me\r";
  Frame connected = kHeard;
  std::string iframe = EncodeUi(connected);
  iframe[iframe.size() - connected.info.size() - 2] = 0x10;  // an I frame
  EXPECT_EQ(Hear(Data(spoof) + Data(kHeard, 1) + KissFrame(0, KissCommand::Data, iframe) +
                 std::string("\xC0\x00\x82\xA0\xC0", 5) + Data({"N0CALL", "APRS", {}, std::string("a\0b", 3)})),
            "KB2XYZ-7>APRS,DIGI1*,WIDE2-1:hi\r" + std::string("N0CALL>APRS:a\0b\r", 16));
  auto s = port->stats();
  EXPECT_EQ(s.monitored, 2);
  EXPECT_EQ(s.other, 2) << "another KISS port, an I frame";
  EXPECT_EQ(s.bad, 1) << "a frame of 2 bytes";
}

TEST_F(KissPortTest, HeardLinesWaitInTheDeviceUntilTheStationHasReadTheLastOnes) {
  Say({"\x03", "ECHO OFF", "AUTOLF OFF", "conv"});
  port->Read(port->Waiting());
  Frame big = kHeard;
  big.info = std::string(200, 'x');
  std::string burst;
  for (int i = 0; i < 200; ++i) burst += Data(big);
  device->Feed(burst);  // 47 KB at once, far more than the station's buffer of 2048
  int lines = 0;
  for (int round = 0; round < 1000 && lines < 200; ++round) {
    int waiting = 0;
    ASSERT_NO_THROW(waiting = port->Waiting());
    EXPECT_LE(waiting, 2048);
    std::string text = port->Read(waiting);
    for (char c : text) lines += c == '\r';
  }
  EXPECT_EQ(lines, 200);
  EXPECT_EQ(port->stats().monitored, 200);
  EXPECT_EQ(port->stats().bad, 0);
}

TEST_F(KissPortTest, AFrameCutByAGapInTheDeviceStreamIsDroppedNotJoinedToTheNext) {
  Say({"\x03", "ECHO OFF", "AUTOLF OFF", "conv"});
  port->Read(port->Waiting());
  const std::string good = Data({"N0CALL", "APRS", {}, "after"});

  // A lost device: half a frame arrived, then the connection went; the new one starts afresh.
  std::string frame = Data(kHeard);
  device->Feed(frame.substr(0, frame.size() / 2));
  EXPECT_EQ(port->Read(port->Waiting()), "");
  device->lose = true;
  EXPECT_THROW(port->Waiting(), platform::IoError);
  EXPECT_EQ(Hear(good), "N0CALL>APRS:after\r");
  EXPECT_EQ(port->stats().bad, 1);

  // A device buffer that overflowed: the frame across the lost bytes is dropped.
  Frame mid = kHeard;
  mid.info = std::string(60, 'm');
  std::string flood;
  int whole = 0;
  while (flood.size() < 65536 + 200) {
    flood += Data(mid);
    if (flood.size() <= 65536) ++whole;
  }
  device->Feed(flood);
  std::string text;
  bool overflowed = false;
  for (int round = 0; round < 1000; ++round) {
    try {
      int n = port->Waiting();
      if (n == 0 && overflowed) break;
      text += port->Read(n);
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.code(), platform::kErrCommOverflow);
      overflowed = true;
    }
  }
  EXPECT_TRUE(overflowed);
  text += Hear(good);
  int lines = 0;
  for (size_t at = 0; (at = text.find('\r', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, whole + 1);
  EXPECT_TRUE(text.ends_with(":" + mid.info + "\rN0CALL>APRS:after\r")) << text.substr(text.size() - 200);
  EXPECT_EQ(port->stats().bad, 2);
}

TEST(KissPortStats, TheBadFrameCountIsWhatThePortTellsThePagesAbove) {
  platform::FakeClock clock({2024, 6, 15, 12, 0, 0});
  auto dev = std::make_unique<platform::MemoryPort>();
  auto* raw = dev.get();
  KissPort port(std::move(dev), clock);
  ASSERT_EQ(port.Open("mem", 9600, 2048), 0);
  EXPECT_EQ(port.BadFrames(), 0);
  raw->Feed(std::string("\xC0\x00\x01\x02\xC0", 5) + Data(kHeard, 3) + "\xC0\xDB\xC0");
  port.Waiting();
  EXPECT_EQ(port.BadFrames(), 2) << "a 2-byte frame and a cut escape; the port-3 frame is another port's, not bad";
  EXPECT_EQ(port.BadFrames(), port.stats().bad);
  EXPECT_EQ(platform::MemoryPort().BadFrames(), -1) << "a plain byte stream has no frames";
}

TEST(KissPortLink, TheTncPortGoesBehindTheLinkTheProgramInstalled) {
  test::TestStation ts;
  auto& plat = ts.plat();
  plat.UseForTnc(2);
  EXPECT_FALSE(KissStatsOf(plat.com(2))) << "no link installed: the port stays as it is";
  plat.SetTncLink([&](std::unique_ptr<platform::ComPort> device) -> std::unique_ptr<platform::ComPort> {
    return std::make_unique<KissPort>(std::move(device), ts.clock());
  });
  plat.UseForTnc(2);
  EXPECT_TRUE(KissStatsOf(plat.com(2)));
  auto* first = &plat.com(2);
  plat.UseForTnc(2);
  EXPECT_EQ(&plat.com(2), first) << "wrapped once";
  // The TNC moves to COM3 (the set-up changed): COM2 is a plain port again.
  plat.UseForTnc(3);
  EXPECT_TRUE(KissStatsOf(plat.com(3)));
  EXPECT_FALSE(KissStatsOf(plat.com(2)));
  EXPECT_FALSE(KissStatsOf(plat.com(1)));
}

}  // namespace
}  // namespace zova::link
