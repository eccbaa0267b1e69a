// The FILE menu.
#include "files/filemenu.h"

#include <string>

#include "core/screen.h"
#include "app/startup.h"
#include "core/station.h"
#include "files/backup.h"
#include "files/replay.h"
#include "lists/maintenance.h"
#include "lists/pages.h"
#include "maps/maps.h"

namespace zova {

void FileMenu(Station& st) {
  std::string k = Menu(st, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem");
  if (k == "A") {
    FileLoad(st, true);
  } else if (k == "C") {
    MapListChange(st);
  } else if (k == "D") {
    DosShell(st);
  } else if (k == "L") {
    FileLoad(st, false);
  } else if (k == "O") {
    OrderLsts(st);
    RedrawPage(st);
  } else if (k == "R") {
    FileReplay(st);
  } else if (k == "S") {
    FileSave(st);
  } else if (k == "Z") {
    ZeroMem(st);
    RedrawPage(st);
  }
}

}  // namespace zova
