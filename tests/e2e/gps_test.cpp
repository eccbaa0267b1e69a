// The own GPS end to end: NMEA on a pseudo-terminal as the second port, and the same through
// gpsd (gpsfake playing a log), reach the own P-List entry, the POSITS page and the position
// report the TNC receives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <sstream>

#include "e2e/process.h"

namespace zova::e2e {
namespace {

std::string WithChecksum(const std::string& body) {
  unsigned x = 0;
  for (char ch : body) x ^= static_cast<unsigned char>(ch);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", x);
  return "$" + body + "*" + hex;
}

const std::string kGga = WithChecksum("GPGGA,123456,3859.1234,N,07629.5678,W,1,08,0.9,25.0,M,,,,");
const std::string kVtg = WithChecksum("GPVTG,054,T,,M,012,N,022,K");

// The demo station with a GPS on its second port: a fix read every 5 s, and a position
// report 10 s after each change.
const std::vector<std::pair<int, std::string>> kGpsConfig = {{11, "-1,\"COM2:\""}, {17, "5,10"}};

std::string RowStarting(const std::string& dump, const std::string& text) {
  auto at = dump.find("\n" + text);
  if (at == std::string::npos) return "";
  return dump.substr(at + 1, 80);
}

bool HasLine(const std::string& log, const std::regex& re) {
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, re)) return true;
  return false;
}

const std::regex kReport(
    "conv\tN0DEMO>ZOVA,RELAY:@[0-3][0-9]1234z3859\\.12N/07629\\.56W-054/012/ZOVA/good GGA FIX/A=000082");

TEST(OwnGps, NmeaOnTheSecondPortBecomesTheOwnPosition) {
  TempDir tmp;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave = ptsname(master);
  LiveStation s(tmp);
  s.zovaArgs = {"--com2", slave};
  ASSERT_EQ(s.Start({}, kGpsConfig), "");

  // A receiver talks once a second; noise and a damaged sentence come first.
  auto log = [&] { return s.LogText(); };
  auto last = std::chrono::steady_clock::now() - std::chrono::seconds(2);
  bool sent = WaitUntil(
      [&] {
        if (std::chrono::steady_clock::now() - last >= std::chrono::seconds(1)) {
          last = std::chrono::steady_clock::now();
          std::string burst = "\x01\xff garbage\r\n$GPGGA,123456,4000.0000,N,08000.0000,W,1,08,0.9,25.0,M,,,,*00\r\n" +
                              kGga + "\r\n" + kVtg + "\r\n";
          (void)!write(master, burst.data(), burst.size());
        }
        return HasLine(log(), kReport);
      },
      40);
  EXPECT_TRUE(sent) << log();

  std::string posits = s.Text("posits.txt", "key P\n");
  std::string own = RowStarting(posits, "N0DEMO");
  EXPECT_NE(own.find("3859.12N/07629.56W-054/012/ZOVA/good GGA FIX"), std::string::npos) << posits;
  EXPECT_EQ(log().find("4000.00N"), std::string::npos) << "the damaged sentence built nothing";
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
  close(master);
}

int FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// A gpsd that gpsfake left behind on the port (gpsfake killed before it could end it).
void StopGpsdOn(int port) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::string cmd = ReadFile(e.path() / "cmdline");
    std::replace(cmd.begin(), cmd.end(), '\0', ' ');
    if (cmd.find("gpsd ") != std::string::npos && cmd.find("-S " + std::to_string(port) + " ") != std::string::npos)
      kill(std::stoi(e.path().filename().string()), SIGTERM);
  }
}

TEST(OwnGps, FixesComeThroughGpsd) {
  const char* gpsfake = "/usr/bin/gpsfake";
  if (!std::filesystem::exists(gpsfake)) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
  TempDir tmp;
  std::string nmea;
  for (int i = 0; i < 12; ++i) nmea += kGga + "\r\n" + kVtg + "\r\n";
  WriteFile(tmp / "drive.nmea", nmea);
  int port = FreeTcpPort();
  struct Cleanup {
    int port;
    ~Cleanup() { StopGpsdOn(port); }
  } cleanup{port};
  // gpsfake starts its own gpsd on the port and plays the log once a client watches.
  Process fake(gpsfake, {"-P", std::to_string(port), "-1", "-q", "-c", "0.5", (tmp / "drive.nmea").string()},
               tmp / "gpsfake.out");
  LiveStation s(tmp);
  s.zovaArgs = {"--com2", "gpsd://127.0.0.1:" + std::to_string(port)};
  ASSERT_EQ(s.Start({}, kGpsConfig), "");
  auto log = [&] { return s.LogText(); };
  EXPECT_TRUE(WaitUntil([&] { return HasLine(log(), kReport); }, 45)) << log() << fake.Output();
  std::string posits = s.Text("posits.txt", "key P\n");
  EXPECT_NE(RowStarting(posits, "N0DEMO").find("3859.12N/07629.56W-054/012/ZOVA/good GGA FIX"), std::string::npos)
      << posits;
  // gpsd goes away; the station carries on. (gpsfake ends its gpsd on an interrupt, but
  // not always at once.)
  kill(fake.pid(), SIGINT);
  fake.Wait(5);
  StopGpsdOn(port);
  EXPECT_NE(s.Text("after.txt", "wait 2\nkey L\n"), "") << s.zova().Output();
  // Waiting for gpsd to come back costs next to nothing: no spinning on the lost connection.
  const double share = CpuShare(s.zova(), 3);
  EXPECT_LT(share, 0.05) << "CPU share while gpsd is away";
  EXPECT_EQ(s.End(), 0) << s.zova().Output();
}

}  // namespace
}  // namespace zova::e2e
