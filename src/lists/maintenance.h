// List maintenance beyond the single-table operations: a new position applied to its
// P-List entry (movement filter, track memory, NETCON, redraw of its map symbol and list
// row), the FILE menu's OrderLsts and ZeroMem, and the hourly housekeeping of the tick.
#pragma once
#include <string>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::lists {

// Applies the candidate record NewPos to P-List entry `entry`: the entry's record, its map
// symbol and POSITS row, the track memory, the alarm station's moved flag and the map centre
// of a tracked station. A record with "%" or "&" among columns 18-43 is corrupt and ignored.
// A move beyond the position filter (or a changed comment) appends a copy to the track
// memory, which is written out and restarted when it holds 198 records (through the
// writeTrack hook; with the street log on, the streetLog hook follows the move). With NETCON
// on, an own uplink's record is never replaced from outside.
void PositUpdate(Station& st, int entry, const Rec80& NewPos);

// Sorts L-List entries 1..LCnt and P-List entries 1..PCnt by their receive stamps
// (columns 11-16, DDHHMM compared as text), latest last, moving each entry's parallel data
// with it. The comparison is on the text, so after a month boundary the new month's
// stamps ("01...") sort before the old month's ("31...").
void OrderLsts(Station& st);

// The hourly housekeeping: a new HEARD LOG hour slot (23 kept), the own DF beam heading
// cancelled after 3 hours, and a time mark in the MAIL log.
void HourRoll(Station& st);

// Clears every station memory (the L-List, P-List, their counts, the HEARD LOG, the MAIL
// log, ALL BEACONS); entry 0 of each table is kept.
void ZeroMem(Station& st);

// The MAIL log's time mark text: "TIME * TICK:" + the date (MM-DD-YYYY) + " " + the time
// (HH:MM:SS), from the local clock.
std::string TimeMarkText(Station& st);

}  // namespace zova::lists
