// A port given as "tcp:host:port" (a network TNC, a software modem): a byte stream both
// ways, what is written while the connection is being made sent once it stands, a peer not
// there yet waited for without a report, a peer that goes away reported once and connected
// again. Against a small TCP server in the test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/serial.h"
#include "tcp_peer.h"

namespace zova::platform {
namespace {

using FakePeer = test::TcpPeer;

// Runs step every 20 ms until done holds or 3 s pass.
bool Until(const std::function<void()>& step, const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    step();
  }
  return true;
}

TEST(TcpPort, BytesBothWaysAndAPeerThatGoesAwayAndComesBack) {
  FakePeer peer;
  auto port = MakeTermiosPort();
  ASSERT_EQ(port->Open("tcp:127.0.0.1:" + std::to_string(peer.port()), 9600, 2048), 0);
  EXPECT_TRUE(port->IsOpen());
  // Written at once, before the connection can have been taken: it goes out when it stands.
  port->Write(std::string("\xC0\x01\x21\xC0", 4));
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return peer.Accept(); }));
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return peer.Received() == "\xC0\x01\x21\xC0"; }))
      << peer.Received();
  EXPECT_EQ(port->Connections(), 1u);
  port->Write("cmd line\r");
  ASSERT_TRUE(Until([] {}, [&] { return peer.Received() == "\xC0\x01\x21\xC0" "cmd line\r"; }));
  const std::string bytes("N0CALL>APRS:\0\xff\xc0 all bytes\r", 25);
  peer.Send(bytes);
  ASSERT_TRUE(Until([] {}, [&] { return port->Waiting() >= static_cast<int>(bytes.size()); }));
  EXPECT_EQ(port->Read(100), bytes);
  EXPECT_EQ(port->ModemStatus(), 0x20) << "a connection has no modem lines: DSR reads high";

  // The peer goes away: reported once, as a vanished device is; nothing written meanwhile
  // fails.
  peer.Drop();
  int reports = 0;
  Until(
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
  EXPECT_NO_THROW(port->Write("into the void\r"));
  EXPECT_NO_THROW(port->Waiting());
  EXPECT_TRUE(port->IsOpen());

  // Back again: the port connects by itself and carries bytes again.
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return peer.Accept(); }));
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return port->Connections() == 2u; }));
  port->Write("again\r");
  ASSERT_TRUE(Until([] {}, [&] { return peer.Received() == "again\r"; })) << peer.Received();
  peer.Send("heard\r");
  ASSERT_TRUE(Until([] {}, [&] { return port->Waiting() >= 6; }));
  EXPECT_EQ(port->Read(100), "heard\r");
}

TEST(TcpPort, APeerNotThereYetIsWaitedForQuietly) {
  int freePort;
  {
    FakePeer probe;
    freePort = probe.port();
  }
  auto port = MakeTermiosPort();
  ASSERT_EQ(port->Open("tcp:127.0.0.1:" + std::to_string(freePort), 9600, 2048), 0);
  EXPECT_TRUE(port->IsOpen());
  for (int i = 0; i < 10; ++i) {
    EXPECT_NO_THROW(port->Waiting());
    EXPECT_NO_THROW(port->Write("lost\r"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(port->Connections(), 0u);
  // The peer starts: taken within the retry interval, and what was written while it was
  // not there is not delivered late.
  FakePeer peer(freePort);
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return peer.Accept(); }));
  ASSERT_TRUE(Until([&] { port->Waiting(); }, [&] { return port->Connections() == 1u; }));
  port->Write("now\r");
  ASSERT_TRUE(Until([] {}, [&] { return peer.Received() == "now\r"; })) << peer.Received();

  EXPECT_EQ(MakeTermiosPort()->Open("tcp:[::1:8001", 9600, 2048), kErrFileNotFound) << "a malformed address";
}

}  // namespace
}  // namespace zova::platform
