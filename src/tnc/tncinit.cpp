// TNC initialisation and session preparation.
#include "tnc/tncinit.h"

#include <string>
#include <vector>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "geo/locator.h"
#include "tnc/ports.h"

namespace zova::tnc {

// Builds the command sequences that set the TNC up, open it for a session and return it to
// monitoring, all sent through TncWrite and TncCommand with short pauses. InitTnc sends the
// operator's file first and the station's own commands after it, so the latter win where both set
// the same thing. FlowOn and TncCleanUp belong together: the echo and flow control that one turns
// on, the other turns off. In ChooseUnCmd the later mode tests override the earlier ones, so game
// mode beats all others.
std::string ChooseUnCmd(Station& st) {
  auto& m = st.mode;
  std::string cmd = m.IgnoreMode ? "UN SPCL" : "UN ZOVA";
  if (m.AltNet) cmd = "UN ALTNET";
  if (m.GridMode) cmd = "UN QTH";
  if (m.MscatMode || m.SpaceMode) cmd = "UN " + geo::OwnLocator(st);
  if (m.GameMode) cmd = "UN GAME";
  return cmd;
}

void InitTnc(Station& st) {
  auto& cfg = st.cfg;
  auto& m = st.mode;
  StatusBox(st, " * Initializing TNC *", 14);
  st.tx.UnCmd = ChooseUnCmd(st);
  // Ctrl-C brings the TNC to command mode; the pause lets it get there before the first command
  // arrives.
  TncWrite(st, "\x03\x03\x03");
  Delay(st, 1.2);

  // The operator's command file for the TNC family; its "*" lines are comments.
  std::string file = cfg.aeaTnc ? "SYSTEM\\initAEA.tnc" : "SYSTEM\\initTAPR.tnc";
  std::vector<std::string> lines;
  // A file that fails to load is reported, and the initialisation goes on with the station's own
  // commands.
  if (int e = NoteFile(st, file, st.plat.dir().ReadLines(file, lines))) ErrorTrap(st, e);
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '*') continue;
    TncCommand(st, line);
    Delay(st, 0.02);
  }

  auto send = [&](const std::string& cmd) {
    TncCommand(st, cmd);
    Delay(st, 0.02);
  };
  send(st.tx.UnCmd + st.tx.UnPath);
  st.tx.TncPath = st.tx.UnPath;  // the path the TNC now has loaded
  send("MYCALL " + basic::RTrim(OwnCall(st).substr(0, 9)));
  if (m.HfBand) {
    if (m.twoPort) send("~a");
    if (cfg.aeaTnc) {
      send("HBAUD 300");
      send("VHF off");
    }
    send("MAX 1");
    send("AX25 off");
    send("TXD 50");
    if (cfg.DigiAlias != "ECHO/WIDE") cfg.DigiAlias = m.twoPort ? "ECHO/RELAY" : "ECHO";
  } else {
    if (m.twoPort) send("|a");
    if (cfg.aeaTnc) {
      send("HBAUD 1200");
      send("VHF on");
    }
  }
  send("MYA " + cfg.DigiAlias);
  send("conv");
  StatusBox(st, " ", 14);
  // The count is taken last, marking this connection as initialised for TncReconnectStep.
  if (int n = st.core.tncCom) st.core.tncConnections = st.plat.com(n).Connections();

  // The own comment no longer claims a WIDE alias.
  const std::string& a = cfg.DigiAlias;
  if (a == "RELAY" || a == "ECHO" || a == "ECHO/RELAY") {
    auto& own = st.tbl.PList[0];
    // The comment starts at column 45, or at 53 behind a course and speed, so both places are
    // checked.
    for (int col : {45, 53})
      if (basic::UCase(own.cols(col, col + 3)) == "WIDE") own.put(col, "....");
  }
}

void FlowOn(Station& st, const std::string& banner) {
  TncWrite(st, "\x03");
  Delay(st, 0.1);
  st.scr().Cls();
  PrintAt(st, 1, 1, banner);
  for (const char* cmd : {"FLOW on", "BK off", "Echo ON"}) {
    TncCommand(st, cmd);
    Delay(st, 0.02);
  }
  if (basic::Left(banner, 8) == "*** CONN") {
    Delay(st, 0.2);
    TncCommand(st, "K");
  }
  PrintAt(st, st.core.ScrRows, 1, "****** ZOVA monitoring is disabled.      To return to ZOVA, hit ESCAPE  ******");
}

void TncCleanUp(Station& st) {
  TncWrite(st, "\x03");
  for (const char* cmd : {"Echo OFF", "FLOW off", "MCON off"}) {
    Delay(st, 0.02);
    TncCommand(st, cmd);
  }
  Delay(st, 0.02);
  TncCommand(st, "D");
  TncCommand(st, "CONV");
}

}  // namespace zova::tnc
