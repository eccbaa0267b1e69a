// The quit sequence.
#include "files/quit.h"

#include <string>
#include <vector>

#include "core/basic.h"
#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "core/timing.h"
#include "files/backup.h"
#include "files/history.h"
#include "lists/pages.h"
#include "tnc/ports.h"

namespace zova::files {

namespace {

constexpr const char* kRestoreFile = "SYSTEM\\RESTORE.TNC";

void Lines(Station& st, int row, std::initializer_list<const char*> lines, int fg = 15) {
  for (const char* l : lines) PrintAt(st, row++, 1, l, fg, 0);
}

// Gives the TNC back: its own beacon at the operator's period, the gateway path put back,
// and the operator's own settings from the lines of the restore file (none when it is missing).
void RestoreTnc(Station& st, const std::vector<std::string>& restore) {
  const int bottom = PromptRow(st);
  tnc::TncWrite(st, "\x03");  // command mode
  Delay(st, 0.1);
  Lines(st, bottom - 8, {"ZOVA has enabled your TNC BEACON (with your position) every 20 mins (B E 120)"}, 14);
  std::string reply = basic::RTrim(basic::LTrim(LineInput(
      st, bottom - 7, 1, "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ", 6)));
  if (reply.empty()) reply = "120";
  if (reply == "120" && st.cfg.kamTnc) reply = "20";  // a KAM counts in minutes
  tnc::TncCommand(st, "B E " + reply);
  Delay(st, 0.02);
  if (basic::Instr(st.tx.UnPath, "GATE") > 0) tnc::TncCommand(st, "UN ZOVA VIA RELAY");
  Lines(st, bottom - 5,
        {" ZOVA  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ",
         " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ",
         " file.   It will restore the ones that YOU set in the  SYSTEM\\RESTORE.TNC file. ",
         " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. "});
  st.plat.Present();
  // The first line is the file's title; comment lines ("*") and blank lines are the
  // operator's notes, not commands.
  for (size_t i = 1; i < restore.size(); ++i) {
    const std::string& line = restore[i];
    if (line.empty() || line[0] == '*' || line.find_first_not_of(' ') == std::string::npos) continue;
    tnc::TncCommand(st, line);
    Delay(st, 0.02);
  }
  tnc::TncCommand(st, st.cfg.aeaTnc ? "ALFD ON" : "AUTOLF ON");
  Delay(st, 0.02);
}

void ReleasePorts(Station& st) {
  for (int* n : {&st.core.tncCom, &st.core.port2Com}) {
    if (*n >= 1 && *n <= 4) st.plat.com(*n).Close();
    *n = 0;
  }
}

}  // namespace

bool QuitCommand(Station& st) {
  const int bottom = PromptRow(st);
  std::vector<std::string> restore;
  const bool haveRestore = NoteFile(st, kRestoreFile, st.plat.dir().ReadLines(kRestoreFile, restore)) == 0;
  if (!haveRestore) PrintAt(st, bottom - 4, 1, std::string("File ") + kRestoreFile + " not found!...", 14, 0);
  const int top = bottom - 13;
  for (int r = top; r <= bottom - 5; ++r) ClearRow(st, r);
  Lines(st, top,
        {" All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
         " command.  To also save a Track History and Beacon log, you must give a name",
         " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
         " and HST files are saved.   Default filenames include  date/time as follows:",
         "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST"});
  PrintAt(st, top + 6, 1, " Hit RETURN to go back to program.  Hit Q to quit..", 14, 0);
  std::string k = WaitKey(st);
  if (basic::UCase(k) != "Q") {
    lists::RedrawPage(st);
    return false;
  }
  if (st.cfg.tncPortOn && st.core.tncCom > 0) RestoreTnc(st, restore);
  ReleasePorts(st);
  // Saved as FILE Save saves, with BACKUP.BK offered: another name also writes the history.
  st.files.lastBackup = "BACKUP.BK";
  FileSave(st);
  st.core.quit = true;
  return true;
}

void SaveOnEnd(Station& st) { SaveBackupAs(st, "BAKS\\BACKUP.BK"); }

}  // namespace zova::files
