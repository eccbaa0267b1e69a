// Serial ports: the termios port against a real pseudo-terminal (data both ways, a full
// buffer that leaves the rest with the driver, a device that vanishes and comes back, write
// time-out) and the memory port.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/error.h"

namespace zova::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The master side of a pseudo-terminal: the "device" the port talks to.
struct Pty {
  int master = -1;
  std::string slave;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ptsname(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() { Close(); }
  void Close() {
    if (master >= 0) close(master);
    master = -1;
  }
  void Send(std::string_view s) const {
    ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // Everything the port sent, reading until n bytes arrived or a second passed.
  std::string Receive(size_t n) const {
    std::string got;
    auto end = Clock::now() + std::chrono::seconds(1);
    while (got.size() < n && Clock::now() < end) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t r = read(master, buf, sizeof buf);
      if (r > 0) got.append(buf, static_cast<size_t>(r));
    }
    return got;
  }
};

// Bytes the device has sent that the port's descriptor has not yet been read for.
int Pending(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// Waits (sleeping on the descriptor) until the kernel holds n bytes for the port.
void AwaitPending(const ComPort& port, int n) {
  auto end = Clock::now() + std::chrono::seconds(2);
  while (Pending(port.Fd()) < n && Clock::now() < end) {
    pollfd p{port.Fd(), POLLIN, 0};
    poll(&p, 1, 20);
  }
}

int ErrorOf(ComPort& port) {
  try {
    port.Waiting();
  } catch (const IoError& e) {
    return e.code();
  }
  return 0;
}

class TermiosPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.slave.empty()) << "no pseudo-terminal available";
    ASSERT_EQ(port->Open(pty.slave, 9600, 2048), 0);
  }
  Pty pty;
  std::unique_ptr<ComPort> port = MakeTermiosPort();
};

TEST_F(TermiosPortTest, DataFlowsBothWays) {
  EXPECT_TRUE(port->IsOpen());
  EXPECT_GE(port->Fd(), 0);
  EXPECT_EQ(port->Path(), pty.slave);

  const std::string line = "KD7ABC>APRS:!4903.50N/07201.75W-\r";
  pty.Send(line);
  AwaitPending(*port, 33);
  ASSERT_EQ(port->Waiting(), 33);
  EXPECT_EQ(port->Read(6), "KD7ABC");
  EXPECT_EQ(port->Waiting(), 27);
  EXPECT_EQ(port->Read(100), line.substr(6));
  EXPECT_EQ(port->Waiting(), 0);

  port->Write("MYCALL N0CALL\r");
  EXPECT_EQ(pty.Receive(14), "MYCALL N0CALL\r");
}

TEST_F(TermiosPortTest, RawEightBitBytesPassUnchanged) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  pty.Send(all);
  AwaitPending(*port, 256);
  ASSERT_EQ(port->Waiting(), 256);
  EXPECT_EQ(port->Read(256), all);
  port->Write(all);
  EXPECT_EQ(pty.Receive(256), all);
}

TEST_F(TermiosPortTest, AFullBufferLeavesTheRestWithTheDriver) {
  ASSERT_EQ(port->Open(pty.slave, 4800, 1024), 0);
  std::string data;
  for (int i = 0; i < 3000; ++i) data += static_cast<char>('A' + i % 26);
  pty.Send(data);
  AwaitPending(*port, 3000);
  EXPECT_EQ(ErrorOf(*port), 0) << "no overflow";
  EXPECT_EQ(port->Waiting(), 1024);  // what fits; the rest is still the driver's
  EXPECT_TRUE(port->Full());
  EXPECT_GE(Pending(port->Fd()), 3000 - 1024);
  std::string got = port->Read(2000);  // what the buffer held, and then what came in
  EXPECT_EQ(got.size(), 1024u);
  EXPECT_FALSE(port->Full());
  while (got.size() < data.size() && port->Waiting() > 0) got += port->Read(port->Waiting());
  EXPECT_EQ(got, data);
}

// A stream many times the buffer, written as fast as the terminal takes it and read in
// the buffer's portions, arrives whole and in order.
TEST_F(TermiosPortTest, AStreamBeyondTheBufferArrivesWhole) {
  std::string data;
  for (int i = 0; data.size() < 200000; ++i) data += "N0CALL>ZOVA:line " + std::to_string(i) + "\r";
  size_t sent = 0;
  std::string got;
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (got.size() < data.size() && Clock::now() < until) {
    if (sent < data.size()) {
      ssize_t n = write(pty.master, data.data() + sent, std::min<size_t>(4096, data.size() - sent));
      if (n > 0) sent += static_cast<size_t>(n);
    }
    const int waiting = port->Waiting();
    EXPECT_LE(waiting, 2048);
    got += port->Read(waiting);
    if (waiting == 0) {
      pollfd p{port->Fd(), POLLIN, 0};
      poll(&p, 1, 5);
    }
  }
  EXPECT_EQ(got, data);
}

TEST_F(TermiosPortTest, VanishedDeviceIsReportedOnceThenQuiet) {
  pty.Close();
  EXPECT_EQ(ErrorOf(*port), kErrDeviceIo);
  EXPECT_EQ(port->Fd(), -1);
  EXPECT_TRUE(port->IsOpen());  // still wanted: it will be reopened when it comes back
  for (int i = 0; i < 3; ++i) EXPECT_EQ(port->Waiting(), 0);
  port->Write("lost\r");  // a write to the lost device is dropped, not an error
  EXPECT_EQ(port->Waiting(), 0);
}

TEST(TermiosPort, ReopensTheSamePathWhenTheDeviceReturns) {
  fs::path dir = fs::temp_directory_path() / ("zova_serial_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path link = dir / "ttyTNC";
  auto first = std::make_unique<Pty>();
  ASSERT_FALSE(first->slave.empty());
  fs::create_symlink(first->slave, link);

  auto port = MakeTermiosPort();
  ASSERT_EQ(port->Open(link.string(), 9600, 2048), 0);
  first->Close();
  EXPECT_EQ(ErrorOf(*port), kErrDeviceIo);

  Pty second;
  ASSERT_FALSE(second.slave.empty());
  fs::remove(link);
  fs::create_symlink(second.slave, link);
  // Reopen attempts come at most once a second; keep asking, sleeping between.
  auto end = Clock::now() + std::chrono::seconds(3);
  while (port->Fd() < 0 && Clock::now() < end) {
    EXPECT_EQ(port->Waiting(), 0);
    poll(nullptr, 0, 100);
  }
  ASSERT_GE(port->Fd(), 0);
  second.Send("back\r");
  AwaitPending(*port, 5);
  EXPECT_EQ(port->Waiting(), 5);
  EXPECT_EQ(port->Read(5), "back\r");
  fs::remove_all(dir);
}

TEST_F(TermiosPortTest, WriteGivesUpWhenTheDeviceTakesNothing) {
  // Nobody reads the master: the terminal's queue fills and the write must not hang.
  std::string block(1 << 20, 'x');
  auto start = Clock::now();
  try {
    port->Write(block);
    FAIL() << "write into a full device returned normally";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), kErrDeviceIo);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(TermiosPortTest, ModemControlReadsBackWhatWasWritten) {
  EXPECT_EQ(port->ModemControl(), 3);  // opening raises DTR and RTS
  port->SetModemControl(3 & 0xFE);
  EXPECT_EQ(port->ModemControl(), 2);
  port->SetModemControl(2 | 3);
  EXPECT_EQ(port->ModemControl(), 3);
  EXPECT_EQ(port->ModemStatus() & 0x20, 0x20);  // a pseudo-terminal reports DSR high
}

TEST(TermiosPort, OpenErrors) {
  fs::path dir = fs::temp_directory_path() / ("zova_serial_open_" + std::to_string(getpid()));
  fs::create_directories(dir);
  { std::ofstream(dir / "plainfile") << "not a terminal"; }
  struct Case {
    fs::path path;
    int error;
  };
  const Case cases[] = {
      {dir / "no_such_tty", kErrFileNotFound},
      {dir / "plainfile", kErrDeviceIo},
      {dir, kErrDeviceIo},
  };
  for (const auto& c : cases) {
    auto port = MakeTermiosPort();
    EXPECT_EQ(port->Open(c.path.string(), 9600, 2048), c.error) << c.path;
    EXPECT_FALSE(port->IsOpen()) << c.path;
    EXPECT_EQ(port->Fd(), -1) << c.path;
  }
  fs::remove_all(dir);
}

TEST(MemoryPort, ReceivesWhatIsFedAndCollectsWrites) {
  MemoryPort port;
  ASSERT_EQ(port.Open("COM1", 4800, 2048), 0);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.baud, 4800);
  EXPECT_EQ(port.Path(), "COM1");
  port.Feed("ABC");
  port.Feed("DEF");
  EXPECT_EQ(port.Waiting(), 6);
  EXPECT_EQ(port.Read(4), "ABCD");
  EXPECT_EQ(port.Read(10), "EF");
  EXPECT_EQ(port.Read(1), "");

  port.Write("one\r");
  port.Write("two\r");
  EXPECT_EQ(port.Written(), "one\rtwo\r");
  EXPECT_EQ(port.TakeWritten(), "one\rtwo\r");
  EXPECT_EQ(port.TakeWritten(), "");

  EXPECT_EQ(port.ModemControl(), 3);
  port.SetModemControl(2);
  EXPECT_EQ(port.ModemControl(), 2);
  port.SetModemStatus(0);
  EXPECT_EQ(port.ModemStatus(), 0);
}

TEST(MemoryPort, OverflowKeepsCapacityAndThrowsOnce) {
  MemoryPort port;
  ASSERT_EQ(port.Open("COM2", 9600, 1024), 0);
  port.Feed(std::string(1000, 'a'));
  port.Feed(std::string(100, 'b'));
  EXPECT_EQ(ErrorOf(port), kErrCommOverflow);
  EXPECT_EQ(port.Waiting(), 1024);
  EXPECT_EQ(port.Read(2000), std::string(1000, 'a') + std::string(24, 'b'));
}

}  // namespace
}  // namespace zova::platform
