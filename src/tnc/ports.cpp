// Opening ports, line assembly and writing to the TNC.
#include "tnc/ports.h"

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "platform/error.h"
#include "tnc/tncinit.h"
#include <cmath>

namespace zova::tnc {

// Port names become COM numbers, and the number of a port that opens is kept in st.core as tncCom
// or port2Com, with 0 for none. Writing, reading and the reconnect check all go by tncCom, so
// OpenPorts has to run before they reach the TNC. Received text collects in st.rx.rxPend between
// calls, so what was read past one carriage return is still there for the next ReadLine.
int ComNumber(const std::string& name) {
  std::string u = basic::UCase(name);
  if (u.size() >= 4 && u.compare(0, 3, "COM") == 0 && u[3] >= '1' && u[3] <= '4') return u[3] - '0';
  return 0;
}

namespace {

bool OpenOne(Station& st, int n, const std::string& baud, size_t bytes) {
  auto& port = st.plat.com(n);
  int e = port.Open(st.plat.comPath[n], static_cast<int>(basic::Val(baud)), bytes);
  if (e == 0) return true;
  st.core.FileName = "COM" + std::to_string(n) + ":";
  ErrorTrap(st, platform::kErrDeviceIo);
  // Above the start-up notices and the status lines, so it stays readable.
  int row = st.core.ScrRows - 5;
  ClearRow(st, row);
  std::string com = "COM" + std::to_string(n);
  PrintAt(st, row, 1,
          com + " " + st.plat.comPath[n] + ": " +
              (e == platform::kErrFileNotFound ? "no such device" : "cannot be opened") + " (set it with --com" +
              std::to_string(n) + ")",
          12, 0);
  return false;
}

}  // namespace

void OpenPorts(Station& st) {
  auto& c = st.cfg;
  st.core.tncCom = 0;
  st.core.port2Com = 0;
  int n1 = ComNumber(c.tncPort);
  if (c.tncPortOn && n1) st.plat.UseForTnc(n1);
  if (c.tncPortOn && n1 && OpenOne(st, n1, c.tncBaud, 2048)) {
    st.core.tncCom = n1;
    st.plat.com(n1).SetModemControl(3);  // DTR and RTS: the line is with the TNC
  }
  int n2 = ComNumber(c.port2);
  bool device2 = c.gpsPort2 || c.wxStation || c.dfUnit || c.mouse || c.otherDevice || c.arnav;
  // The test is against n1, not tncCom, so a second port with the TNC port's number stays closed
  // even when the first is switched off or failed to open.
  if (device2 && n2 && n2 != n1 && OpenOne(st, n2, c.port2Baud, 1024)) st.core.port2Com = n2;
  if (st.core.tncCom) InitTnc(st);
  st.tx.BcnNext = st.Timer() + 2;
}

void TncWrite(Station& st, std::string_view text) {
  int n = st.core.tncCom;
  if (n && st.plat.com(n).IsOpen()) st.plat.com(n).Write(text);
}

void TncCommand(Station& st, std::string_view text) {
  TncWrite(st, std::string(text) + "\r");
}

void TncReconnectStep(Station& st) {
  int n = st.core.tncCom;
  if (!n || st.core.tncConnections < 0) return;
  // InitTnc stores the new count when it finishes, so one reconnection causes one initialisation.
  if (st.plat.com(n).Connections() == st.core.tncConnections) return;
  InitTnc(st);
}

std::string ReadLine(Station& st) {
  auto& pend = st.rx.rxPend;
  std::string line;
  double start = st.Timer();
  int n = st.core.tncCom;
  for (;;) {
    double now = st.Timer();
    if (now < start) start = now;  // midnight
    // After a second, whatever has collected is handed over as the line, so text that never gets a
    // carriage return still comes out; the result can be empty.
    if (now - start >= 1) {
      line.swap(pend);
      pend.clear();
      break;
    }
    size_t cr = pend.find('\r');
    if (cr != std::string::npos) {
      line = pend.substr(0, cr);
      pend.erase(0, cr + 1);
      break;
    }
    int waiting = n ? st.plat.ComWaiting(n) : 0;
    if (waiting > 0) {
      pend += st.plat.com(n).Read(waiting);
    } else {
      st.plat.Wait(std::max(0.0, 1 - (now - start)));
    }
  }
  // When the TNC ends lines with CR and LF, the LF is left at the front of the next line and is
  // dropped here.
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) < 32 && line[i] != 2) ++i;
  line.erase(0, i);
  st.rx.rxLine = line;
  return line;
}

}  // namespace zova::tnc
