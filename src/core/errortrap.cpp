// The error trap, and the outcome of file operations noted for it.
#include "core/errortrap.h"

#include "core/basic.h"
#include "core/screen.h"
#include "core/station.h"
#include "platform/error.h"
#include "platform/keys.h"

namespace zova {

using namespace platform;

namespace {

// The diagnostic dump for an error the program cannot go on from.
void Dump(Station& st, int code, int& row) {
  auto line = [&](const std::string& s) {
    // PrintAt below post-increments row, so it can end one past the last screen row; the clamp
    // makes further lines overwrite the bottom row.
    if (row > st.core.ScrRows) row = st.core.ScrRows;
    // Padding to 80 columns wipes what the row showed before. The min keeps the unsigned
    // subtraction from wrapping when s is longer than 80.
    PrintAt(st, row++, 1, s + std::string(80 - std::min<size_t>(80, s.size()), ' '), 15, 0);
  };
  line("");
  line("***");
  if (code == kErrOutOfMemory) {
    line("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  } else {
    auto& w = st.core.work;
    auto& c = st.core.coords;
    line("LM,PM:" + basic::PrintNum(st.tbl.LIdx) + basic::PrintNum(st.tbl.PIdx));
    std::string a = "a,I,J,K,fdx,LDx:";
    for (double v : w) a += basic::PrintNum(static_cast<float>(v));
    line(a);
    std::string x = "X,Y,X1,Y1";
    for (double v : c) x += basic::PrintNum(static_cast<float>(v));
    line(x);
    // The 3-character label plus at most 76 characters makes 79, which stays within the 80-column
    // row.
    line("A$ " + st.rx.rxLine.substr(0, 76));
    line("c$ " + st.core.LastCmd);
    line("ES$ " + st.tbl.InProc);
  }
}

}  // namespace

// Records the code, shows a message and leaves the next step to the caller through the returned
// action. Only codes without a case of their own reach the dump and End.
TrapAction ErrorTrap(Station& st, int code) {
  st.core.LastErr = code;
  int bottom = st.core.ScrRows;
  switch (code) {
    case kErrDeviceIo:
      PrintAt(st, 1, 52, "  I/O-glitch-");
      ++st.core.ErrCount;
      return TrapAction::Retry;
    case kErrCommOverflow:
      if (!st.cfg.gpsPort2) PrintAt(st, 1, 52, " Comm-buffer-overflow");
      ++st.core.ErrCount;
      if (st.tbl.InProc == "TNCcomms") {
        // Clearing the marker means another overflow gets Retry unless InProc has been set to this
        // value again.
        st.tbl.InProc.clear();
        return TrapAction::Continue;
      }
      return TrapAction::Retry;
    case kErrFileNotFound:
    case kErrBadFileNumber:
    case kErrBadFileName: {
      Beep(st);
      const char* what = code == kErrFileNotFound ? "-NotFound" : code == kErrBadFileNumber ? "-Bad#" : "-BadName";
      ClearRow(st, bottom);
      // FileName is whatever NoteFile stored last, so the file operation must be noted before its
      // error is trapped.
      PrintAt(st, bottom, 1, st.core.FileName + what);
      return TrapAction::Continue;
    }
    case kErrPastEnd:
      Beep(st);
      return TrapAction::Continue;
    case kErrPathNotFound:
      Beep(st);
      ClearRow(st, bottom);
      PrintAt(st, bottom, 1, "ERROR! Check your ZOVA SUBDIRECTORIES");
      return TrapAction::Continue;
    default:
      break;
  }
  // Anything else ends the program, after telling the operator what was going on.
  Beep(st);
  // With 25 rows the dump starts at row 15, its eight lines fill rows 15 to 22, and the closing
  // message lands on 23.
  int row = std::max(1, bottom - 10);
  if (code == kErrSyntax) PrintAt(st, row++, 1, "SYNTAX-error");
  Dump(st, code, row);
  if (row > bottom) row = bottom;
  PrintAt(st, row, 1, "OOOPS! ERR number " + basic::PrintNum(static_cast<float>(code)) +
                          "  Hit ENTER to return to DOS");
  try {
    for (;;) {
      std::string k = WaitKey(st);
      if (k.size() == 1 && k[0] == keys::kEnter) break;
    }
  } catch (const EndRequested&) {
    // The script or the window ended while the message was up: end all the same.
  }
  return TrapAction::End;
}

// Overwrites the previous outcome on success too, so an old reason never lingers. It only records;
// acting on the returned code is up to the caller.
int NoteFile(Station& st, std::string_view dosName, const platform::FileStatus& status) {
  st.core.FileName = std::string(dosName);
  st.core.LastErr = status.error;
  st.core.FileReason = status.ok() ? std::string() : status.reason;
  return status.error;
}

}  // namespace zova
