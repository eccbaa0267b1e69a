// Track history files.
#include "files/history.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"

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
    // kept and the new records follow it.
    std::ifstream earlier;
    if (st.plat.dir().OpenRead(name, earlier) == 0) {
      std::string before{std::istreambuf_iterator<char>(earlier), std::istreambuf_iterator<char>()};
      if (!before.empty() && before.back() != '\n') before += "\r\n";
      text.insert(0, before);
    }
    earlier.close();
    st.core.FileName = name;
    int e = st.plat.dir().WriteFileAtomic(name, text);
    if (e && ErrorTrap(st, e) == TrapAction::Retry) e = st.plat.dir().WriteFileAtomic(name, text);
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
