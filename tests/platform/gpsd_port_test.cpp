// A second port given as a gpsd address: the station asks gpsd for NMEA, sees only the
// sentences (not gpsd's JSON reports), hears of a gpsd that went away once, and connects
// again when it is back. Against a small TCP server in the test playing gpsd.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/serial.h"
#include "tcp_peer.h"

namespace zova::platform {
namespace {

const char* kWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

// gpsd as the port meets it: a TCP server that greets each connection with its version.
class FakeGpsd : public test::TcpPeer {
 public:
  // Takes the station's connection (waiting at most a second), greets it as gpsd does.
  bool Accept() {
    if (!TcpPeer::Accept(1000)) return false;
    Send("{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n");
    return true;
  }
};

// Runs step every 20 ms (sleeping on the port in between) until done holds or 3 s pass.
bool Until(ComPort& port, const std::function<void()>& step, const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (port.Fd() >= 0) {
      pollfd p{port.Fd(), POLLIN, 0};
      poll(&p, 1, 20);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    step();
  }
  return true;
}

TEST(GpsdPort, NmeaOnlyAndReconnection) {
  FakeGpsd gpsd;
  auto port = MakeTermiosPort();
  ASSERT_EQ(port->Open("gpsd://127.0.0.1:" + std::to_string(gpsd.port()), 4800, 1024), 0);
  EXPECT_TRUE(port->IsOpen());
  ASSERT_TRUE(gpsd.Accept());
  ASSERT_TRUE(Until(*port, [&] { port->Waiting(); }, [&] { return gpsd.Received() == kWatch; })) << gpsd.Received();

  const std::string gga = "$GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,*4A\r\n";
  const std::string vtg = "$GPVTG,054,T,,M,012,N,022,K*4F\r\n";
  gpsd.Send("{\"class\":\"DEVICES\",\"devices\":[{\"path\":\"/dev/ttyUSB0\"}]}\r\n" + gga +
            "{\"class\":\"WATCH\",\"enable\":true,\"nmea\":true}\r\n" + vtg);
  ASSERT_TRUE(Until(*port, [] {}, [&] { return port->Waiting() >= static_cast<int>((gga + vtg).size()); }));
  EXPECT_EQ(port->Read(1000), gga + vtg);
  port->Write("ignored");  // nothing goes to gpsd but the request

  // A reader that falls behind finds the newest sentences, and no overflow.
  std::string many;
  for (int i = 0; i < 40; ++i) many += gga;
  gpsd.Send(many + vtg);
  ASSERT_TRUE(Until(*port, [] {}, [&] { return port->Waiting() >= 1024; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the rest of the stream
  EXPECT_NO_THROW(port->Waiting());
  std::string kept = port->Read(2000);
  EXPECT_EQ(kept.size(), 1024u);
  EXPECT_EQ(kept.substr(kept.size() - vtg.size()), vtg);

  // gpsd goes away: reported once, as a vanished device is.
  gpsd.Drop();
  int reports = 0;
  Until(
      *port,
      [&] {
        try {
          port->Waiting();
        } catch (const IoError& e) {
          EXPECT_EQ(e.code(), kErrDeviceIo);
          ++reports;
        }
      },
      [&] { return reports > 0; });
  EXPECT_EQ(reports, 1);
  EXPECT_NO_THROW(port->Waiting());
  EXPECT_TRUE(port->IsOpen());

  // Back again: the port connects by itself and asks for NMEA once more.
  ASSERT_TRUE(Until(*port, [&] { port->Waiting(); }, [&] { return gpsd.Accept(); }));
  ASSERT_TRUE(Until(*port, [&] { port->Waiting(); }, [&] { return gpsd.Received() == kWatch; }));
  gpsd.Send(gga);
  ASSERT_TRUE(Until(*port, [] {}, [&] { return port->Waiting() >= static_cast<int>(gga.size()); }));
  EXPECT_EQ(port->Read(1000), gga);
}

TEST(GpsdPort, NoGpsdYetIsNoFailure) {
  int freePort;
  {
    FakeGpsd probe;
    freePort = probe.port();
  }
  auto port = MakeTermiosPort();
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(port->Open("gpsd://127.0.0.1:" + std::to_string(freePort), 4800, 1024), 0);
  EXPECT_NO_THROW(EXPECT_EQ(port->Waiting(), 0));
  // Never blocks: well inside one reopen interval (1 s), the least a wait for gpsd would
  // take, with room for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "never blocks";
  // An address that cannot be read is refused at once.
  EXPECT_EQ(MakeTermiosPort()->Open("gpsd://[::1:2947", 4800, 1024), kErrFileNotFound);
}

}  // namespace
}  // namespace zova::platform
