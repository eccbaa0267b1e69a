// The status message field's neighbours: the two status lines with every operating switch,
// and the window title.
#include "core/statusline.h"

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova {

namespace {

std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

std::string StatusLineText(const Station& st) {
  const auto& c = st.cfg;
  const auto& m = st.mode;
  std::string s;
  if (c.dfsp) s += " DFS ";
  // The second-port device: the last that applies. It is in capitals while it is being
  // polled; only a GPS has its polling switched off and on (the other devices are read
  // whenever the OFF toggle is clear, which shows instead).
  std::string dev = c.wxStation ? "| wx  " : "| TNC ";
  bool gps = false;
  if (c.mouse) dev = "| T/M ";
  if (c.dfUnit) dev = "| df  ";
  if (c.spm) dev = "| spm ", gps = true;
  if (c.hsp) dev = "| hsp ", gps = true;
  if (c.gpsPort2) dev = "| gps ", gps = true;
  if (c.streetLog) dev = "|strts", gps = false;
  if (c.arnav) dev = "|arnav", gps = false;
  if (c.otherDevice) dev = "|dlrme", gps = false;
  if (!gps || m.gpsPolling) dev = basic::UCase(dev);
  if (c.port2Off) dev = "| OFF ";
  s += dev;
  s += c.screenSaver ? "| SCRNSVR " : "| ScrnSvr ";
  s += "|" + basic::PrintNum(static_cast<float>(c.morseWpm));
  s += m.hfGate ? "|GFL" : "|gfl";
  s += m.directFilter ? "|DIRECT" : (m.junk ? "| JUNK " : "| junk ");
  std::string per = basic::Str(static_cast<float>(c.devPeriod)) + "/" +
                    basic::NumText(static_cast<float>(c.devPeriod));
  s += "|" + basic::Right(per, 7);
  s += c.dgps ? "|DGPS" : "|dgps";
  s += "|MYA " + Pad(c.DigiAlias.substr(0, 11), 11);
  // The extension with its dot (".USA"): the field counts from the name's leading "\",
  // which the setting is kept without.
  s += "| " + basic::Mid(c.mapList + "   ", 8, 4);
  s += c.beepsOff ? "| beeps " : "| BEEPS ";
  return s;
}

std::string StatusLine2Text(const Station& st) {
  const auto& m = st.mode;
  const auto& c = st.cfg;
  std::string s;
  s += st.tx.XmitOn ? " XMT " : " xmt ";
  s += m.logging ? "| LOG " : "| log ";
  if (st.core.qrt) s.replace(s.size() - 6, 6, "| QRT ");
  s += m.uplinks ? "| UP " : "| up ";
  s += m.deadReckoning ? "| DR " : "| dr ";
  s += c.morseFreq ? "|FREQ" : (m.morseOn ? "| CW " : "| cw ");
  s += m.fineFilter ? "|pfl" : "|PFL";
  std::string cls = m.IgnoreMode ? "|*SPCL*" : "| BCNS ";
  if (!m.IgnoreMode && c.otherBcns) cls = "| othr ";
  if (!m.IgnoreMode && m.GridRx) cls = "| GDSQ ";
  if (m.DxMode) cls = "| *DX* ";
  s += cls;
  s += m.twoPort ? "| 2*" : "|   ";
  s += m.HfBand ? "HF  " : "VHF ";
  s += m.fade ? "|FADE" : "|fade";
  s += "|" + Pad(basic::Mid(st.tx.UnPath, 2, 28), 28);
  return s;
}

void WindowTitle(Station& st) {
  std::string title = std::string("ZOVA ") + kVersion + " - " + basic::RTrim(OwnCall(st).substr(0, 9));
  if (title == st.core.windowTitle) return;
  st.core.windowTitle = title;
  st.plat.display().SetTitle(title);
}

void StatusLine(Station& st) {
  // The callsign may have changed in the set-up since the title was last set.
  WindowTitle(st);
  int row = st.core.ScrRows - 2;
  ClearRow(st, row);
  PrintAt(st, row, 1, StatusLineText(st).substr(0, 80));
  LineUnder(st, row, 12);
}

void StatusLine2(Station& st) {
  // Nothing can be sent without a TNC port.
  if (!st.cfg.tncPortOn || st.cfg.tncPort == "NONE") st.tx.XmitOn = false;
  int row = st.core.ScrRows - 1;
  ClearRow(st, row);
  PrintAt(st, row, 1, StatusLine2Text(st).substr(0, 80));
  LineUnder(st, row, 12);
}

}  // namespace zova
