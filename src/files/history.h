// Track histories: the track memory written out as "TK" + Stamp + ".HST" in the HSTS
// folder, one right-trimmed P-List-layout line per stored record, and the memory then
// restarted from the current P-List. Also the rule that places a file name in its folder.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// A file name placed in a folder: dir + "\" + name, unless the name already says where it
// lives (its second character is ":", it starts with "\" or with "..").
std::string PlaceInDir(std::string_view dir, std::string_view name);

// A file command's progress notice on the bottom row, after what is already there (a save
// reports each file after its "SAVING" line); a full row starts over.
void FileNotice(Station& st, const std::string& text);

// The track history file's name for the current Stamp: "HSTS\TKddhhmm.HST".
std::string TrackFileName(const Station& st);

// Writes the track history when logging is on or forced, then restarts the track memory
// from P-List entries 1..PCnt. Nothing happens while the memory is empty. When the file
// cannot be written the error trap reports it and the memory is kept as it is, so nothing
// is lost; the next roll-over tries again. Returns 0 or the error code.
int WriteTrack(Station& st, bool forced = false);

}  // namespace zova::files
