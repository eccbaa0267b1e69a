// Backups and the beacon log. A backup (".BK" in BAKS) holds everything the station has
// learned: the map view, the LATEST and POSITS lists, the ALL BEACONS log, the MAIL ring and
// the hourly heard counts, one tagged line each ("c,", "l,", "p,", "a,", "r,", "h,").
// The beacon log ("BLddhhmm.LOG" in LOGS) is the ALL BEACONS log written out before it
// scrolls away. Also the FILE Save, Load and Append commands.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::files {

// The backup file's text for the station as it stands.
std::string BackupText(Station& st);

// Reads a backup's text into the tables. With append set (and both lists holding
// stations) only stations and beacon lines are added; otherwise the tables are replaced.
// Damaged lines are skipped, every table keeps its limits. Returns true when the backup
// was saved by this station (its own entry came first), whose messages are then taken too.
bool LoadBackup(Station& st, std::string_view text, bool append);

// The name a FILE Save reply gives ("" keeps the default): upper-cased, ".BK" added when
// there is no "." from the third character on, placed in BAKS.
std::string SaveName(const std::string& reply, const std::string& fallback);
// The name a FILE Load reply gives, or "" for no load: "B" is BACKUP.BK, digits alone are a
// frequency file ("FREQ" + digits on VHF, "HF" + digits on HF). Not yet placed in BAKS.
std::string LoadName(const Station& st, const std::string& reply);

// Writes the backup under a name (already placed in its folder). A missing folder skips
// it silently. Unless it is BACKUP.BK the track history and beacon log are written too,
// even with logging off. Returns 0 or the error code.
int SaveBackupAs(Station& st, const std::string& placedName);
// FILE Save: asks for the name and saves.
void FileSave(Station& st);
// FILE Load (append false) and FILE Append (append true): lists the backups, asks for one
// and reads it.
void FileLoad(Station& st, bool append);
// Loads BAKS\BACKUP.BK with no questions (the "/B" start). Returns true when it was read.
bool LoadStartBackup(Station& st);

// Prints the names matching a folder pattern ("BAKS\*.*") five to a row from the given
// row, the way a directory listing shows them; returns the row after the last.
int ShowFileList(Station& st, std::string_view pattern, int row);

// Writes the beacon log when logging is on or forced, then remembers the wrap marker.
int WriteBcnLog(Station& st, bool forced = false);
// The name the beacon log gets now: "LOGS\BLddhhmm.LOG" ("DX..." in DX-cluster mode).
std::string BcnLogName(const Station& st);

// The beacon log file, written when the ALL BEACONS log has asked for it (a step of the
// periodic tick).
void BeaconLogStep(Station& st);

}  // namespace zova::files
