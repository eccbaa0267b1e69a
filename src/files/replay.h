// Replay: recorded movements redrawn on the map one report at a time, from the track
// memory, a track history (.HST), the P-List lines of a backup (.BK) or a raw NMEA text
// file (.DOS). One station (a callsign prefix) or all; speed, pause, calls, CAP grid, zoom
// and pan while it runs.
#pragma once
#include <string>
#include <vector>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

struct ReplaySource {
  enum Kind { Memory, Track, Backup, Nmea };
  Kind kind = Memory;
  std::vector<std::string> lines;  // a file's lines (Track, Backup, Nmea)
  size_t next = 0;                 // the next line, or the next track-memory record - 1
};

// The source a typed file name opens: ".HST" added when the name has no "." from its second
// character on; a name ending in BK is a backup in BAKS, one ending in DOS an NMEA file
// under the typed path, any other a track history in HSTS. False when it cannot be read.
bool OpenReplayFile(Station& st, const std::string& reply, ReplaySource& src);

// The next report of the source, false at its end (or at a backup line that is no P-List
// line).
bool NextReplayReport(Station& st, ReplaySource& src, Rec80& rec);

// The replay loop for an opened source: asks for the callsign filter, redraws the map and
// replays until the source ends or Q. Returns the reports it showed, in order.
std::vector<Rec80> ReplayRun(Station& st, ReplaySource& src);

// FILE Replay: lists the track histories, asks for a file and replays it.
void FileReplay(Station& st);
// OPERATIONS ReplayTrks: replays the track memory.
void ReplayTrackMemory(Station& st);

}  // namespace zova::files
