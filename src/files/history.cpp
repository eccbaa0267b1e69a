// Track history files.
#include "files/history.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"
#include "platform/error.h"

namespace zova::files {

namespace {

// The lines of the track memory, right-trimmed, each ended the DOS way.
std::string TrackText(const Tables& t) {
  std::string out;
  for (int i = 1; i <= t.TrackCnt && i < kTrackSize; ++i) {
    out += t.TrackMem[i].trimmed();
    out += "\r\n";
  }
  return out;
}

}  // namespace

// The notice goes on the bottom row after what is already there (the way a save reports
// each file after its own "SAVING" line); a full row starts over.
void FileNotice(Station& st, const std::string& text) {
  const int row = PromptRow(st);
  const std::string shown = st.scr().TextRow(row);
  const size_t end = shown.find_last_not_of(' ');
  size_t col = end == std::string::npos ? 1 : end + 2;
  if (col + text.size() > 81) {
    ClearRow(st, row);
    col = 1;
  }
  PrintAt(st, row, static_cast<int>(col), text);
}

std::string PlaceInDir(std::string_view dir, std::string_view name) {
  if ((name.size() > 1 && name[1] == ':') || (!name.empty() && name[0] == '\\') || name.substr(0, 2) == "..")
    return std::string(name);
  return std::string(dir) + "\\" + std::string(name);
}

std::string TrackFileName(const Station& st) { return PlaceInDir("HSTS", "TK" + st.tbl.Stamp + ".HST"); }

int WriteTrack(Station& st, bool forced) {
  Tables& t = st.tbl;
  if (t.TrackCnt <= 0) return 0;
  if (st.mode.logging || forced) {
    const std::string name = TrackFileName(st);
    FileNotice(st, " | TRACK-HISTORY=" + name);
    std::string text = TrackText(t);
    // A second roll-over within the same minute has the same name: the earlier file is
    // kept and the new records follow it, added at its end (not the whole file written
    // again for each roll-over). A last line the earlier writing left unended is ended.
    std::ifstream earlier;
    const bool exists = st.plat.dir().OpenRead(name, earlier) == 0;
    if (exists && earlier.seekg(0, std::ios::end) && earlier.tellg() > 0) {
      earlier.seekg(-1, std::ios::end);
      if (earlier.get() != '\n') text.insert(0, "\r\n");
    }
    earlier.close();
    auto write = [&] {
      if (!exists) return st.plat.dir().WriteFileAtomic(name, text);
      std::ofstream out;
      int e = st.plat.dir().OpenWrite(name, out, true);
      if (e) return e;
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      return out ? 0 : static_cast<int>(platform::kErrDeviceIo);
    };
    st.core.FileName = name;
    int e = write();
    if (e && ErrorTrap(st, e) == TrapAction::Retry) e = write();
    st.core.LastErr = e;
    // Not written: the memory stays as it is, to be written by the next attempt.
    if (e) return e;
  }
  const int n = std::min(t.PCnt, kTrackSize - 1);
  for (int i = 1; i <= n; ++i) t.TrackMem[i] = t.PList[i];
  t.TrackCnt = n;
  return 0;
}

}  // namespace zova::files
