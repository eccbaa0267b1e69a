// Track history files.
#include "files/history.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/errortrap.h"
#include "core/screen.h"
#include "core/station.h"

namespace zova::files {

namespace {

// The lines of the track memory, right-trimmed.
std::vector<std::string> TrackLines(const Tables& t) {
  std::vector<std::string> lines;
  for (int i = 1; i <= t.TrackCnt && i < kTrackSize; ++i) lines.emplace_back(t.TrackMem[i].trimmed());
  return lines;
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
    // Added to the end, each line ended the DOS way: a second roll-over within the same
    // minute has the same name, and the earlier file is kept with the new records after it.
    // A failed append leaves the file as it was, so the retry writes each line once.
    const std::vector<std::string> lines = TrackLines(t);
    auto& dir = st.plat.dir();
    int e = NoteFile(st, name, dir.AppendLines(name, lines));
    if (e && ErrorTrap(st, e) == TrapAction::Retry) e = NoteFile(st, name, dir.AppendLines(name, lines));
    // Not written: the memory stays as it is, to be written by the next attempt.
    if (e) return e;
  }
  const int n = std::min(t.PCnt, kTrackSize - 1);
  for (int i = 1; i <= n; ++i) t.TrackMem[i] = t.PList[i];
  t.TrackCnt = n;
  return 0;
}

}  // namespace zova::files
