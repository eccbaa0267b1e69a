// The FILE menu.
#include "files/filemenu.h"

#include <string>

#include "core/screen.h"
#include "core/station.h"
#include "core/statusline.h"
#include "files/backup.h"
#include "files/replay.h"
#include "geo/projection.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "maps/maps.h"
#include "platform/shell.h"

namespace zova::files {

// Menu's reply is compared with one capital letter at a time, and a reply that matches none ends
// the command with no further action. Only O and Z redraw the page here; DosShell puts its own
// picture back.
void FileMenu(Station& st) {
  std::string k = Menu(st, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem");
  if (k == "A") {
    FileLoad(st, true);
  } else if (k == "C") {
    maps::MapListChange(st);
  } else if (k == "D") {
    DosShell(st);
  } else if (k == "L") {
    FileLoad(st, false);
  } else if (k == "O") {
    lists::OrderLsts(st);
    lists::RedrawPage(st);
  } else if (k == "R") {
    FileReplay(st);
  } else if (k == "S") {
    FileSave(st);
  } else if (k == "Z") {
    lists::ZeroMem(st);
    lists::RedrawPage(st);
  }
}

// The screen is handed over and rebuilt in a fixed order: the text screen, the shell, the mode,
// the text rows, the geometry and last the picture.
void DosShell(Station& st) {
  auto& scr = st.scr();
  // The text screen the interpreter used to take over.
  scr.SetMode(platform::ScreenMode::Ega350);
  scr.SetTextRows(25);
  PrintAt(st, 1, 1, "");
  PrintAt(st, 25, 1, "To return to ZOVA, be sure you are in ZOVA directory and type EXIT...");
  st.plat.Present();
  std::string message;
  int status = platform::RunShell(st.plat.dir().HostFolder(), &message);
  // Back to the graphics mode the probe chose.
  if (st.core.Display == "VGA") {
    scr.SetMode(platform::ScreenMode::Ega350);
    scr.SetPalette(6, 6);
  } else {
    scr.SetMode(st.core.MonoCga ? platform::ScreenMode::Mono200 : platform::ScreenMode::Ega200);
  }
  // 43 rows come back only if the station had them and the restored mode is at least 350 lines
  // high, otherwise 25. ScrRows then takes the number the screen really has, since later code
  // places text by it.
  scr.SetTextRows(st.core.ScrRows == 43 && scr.Height() >= 350 ? 43 : 25);
  if (scr.TextRows() != st.core.ScrRows) st.core.ScrRows = scr.TextRows();
  geo::SetViewGeometry(st);
  maps::MapRedraw(st);
  StatusLine(st);
  StatusLine2(st);
  // Reported last, because the redraw above would otherwise cover the message.
  if (status < 0) {
    // No terminal (started from a desktop or headless): say why nothing happened.
    ClearRow(st, st.core.ScrRows);
    PrintAt(st, st.core.ScrRows, 1, message.substr(0, 80), 14, 0);
  }
}

}  // namespace zova::files
