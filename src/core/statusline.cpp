// Status lines.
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

// Draws a colour-12 line under a text row.
void Underline(Station& st, int row) {
  int y = row * st.scr().CellHeight();
  if (y >= st.scr().Height()) y = st.scr().Height() - 1;
  st.scr().Line(0, y, 639, y, 12);
}

}  // namespace

std::string StatusLineText(const Station& st) {
  const auto& c = st.cfg;
  const auto& m = st.mode;
  std::string s;
  if (c.dfsp) s += " DFS ";
  // The second-port device: the last that applies, capitals while polled.
  std::string dev = c.wxStation ? "| wx  " : "| TNC ";
  if (c.mouse) dev = "| t/m ";
  if (c.dfUnit) dev = "| df  ";
  if (c.spm) dev = "| spm ";
  if (c.hsp) dev = "| hsp ";
  if (c.gpsPort2) dev = "| gps ";
  if (c.streetLog) dev = "|strts";
  if (c.arnav) dev = "|arnav";
  if (c.otherDevice) dev = "|dlrme";
  bool polling = c.wxStation || c.mouse || c.dfUnit || c.spm || c.hsp || c.gpsPort2 ||
                 c.streetLog || c.arnav || c.otherDevice;
  if (polling && dev != "| TNC ") dev = basic::UCase(dev);
  if (c.port2Off) dev = "| OFF ";
  s += dev;
  s += c.screenSaver ? "| SCRNSVR " : "| ScrnSvr ";
  s += "|" + basic::NumText(static_cast<float>(c.morseWpm));
  s += m.hfGate ? "|GFL" : "|gfl";
  s += m.directFilter ? "|DIRECT" : (m.junk ? "| JUNK " : "| junk ");
  std::string per = basic::Str(static_cast<float>(c.devPeriod)) + "/" +
                    basic::NumText(static_cast<float>(c.devPeriod));
  s += "|" + basic::Right(per, 7);
  s += c.dgps ? "|DGPS" : "|dgps";
  s += "|MYA " + Pad(c.DigiAlias.substr(0, 11), 11);
  s += "| " + basic::Mid(c.mapList + "   ", 9, 4);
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

void StatusLine(Station& st) {
  int row = st.core.ScrRows - 2;
  ClearRow(st, row);
  PrintAt(st, row, 1, StatusLineText(st).substr(0, 80));
  Underline(st, row);
}

void StatusLine2(Station& st) {
  int row = st.core.ScrRows - 1;
  ClearRow(st, row);
  PrintAt(st, row, 1, StatusLine2Text(st).substr(0, 80));
  Underline(st, row);
}

}  // namespace zova
