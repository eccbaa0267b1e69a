// The station tables: everything the station knows about other stations, in fixed-size
// arrays of fixed-width text records created once and never resized. Entry 0 of the
// P-List and L-List is the own station. The operations that change the tables (AddP,
// AddL, AddAll, DelP, DelL, the HEARD LOG counting and hour slots) live beside them so
// that the full-table rule and the index bookkeeping are kept in one place; the larger
// maintenance steps (PositUpdate, OrderLsts, HourRoll, ZeroMem) are in lists/maintenance.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {

struct Station;

constexpr int MaxP = 79;          // P-List capacity constant (stations at 1..78)
constexpr int MaxL = 79;          // L-List capacity constant
constexpr int kListSize = 81;     // arrays are 0..80
constexpr int kHourBound = 25;    // Heard hour slots 0..25
constexpr int kMaxHourSlots = 23; // hours kept in the HEARD LOG
constexpr int kHeardMax = 99;     // a Heard cell saturates here
constexpr int kTrackSize = 200;   // TrackMem 0..199

struct Tables {
  std::array<Rec80, kListSize> PList;    // positions, entry 0 = own station
  std::array<Rec120, kListSize> LList;   // latest packet text, entry 0 = own beacon
  std::array<Rec80, kListSize> LPath;    // raw header of each L-List station's packet
  std::array<Rec120, kListSize> AllBcns; // ALL BEACONS log, lines 1..AllCnt
  std::array<float, kListSize> PMark{};  // #Mark flags, parallel to PList
  std::array<double, 80> PNextTx{};      // next send time of an own object / uplink
  std::array<double, 80> PTxPer{};       // its current interval
  // Heard[h][i]: packets from L-List station i during hour slot h; Heard[h][0] = the hour.
  std::array<std::array<int16_t, 80>, kHourBound + 1> Heard{};
  std::array<Rec80, kTrackSize> TrackMem;
  int TrackCnt = 0;

  int PCnt = 0, LCnt = 0, AllCnt = 0, HrSlots = 0;
  int PIdx = -1, LIdx = -1;
  int HookIdx = -1, AlarmIdx = -1, TrackIdx = -1;
  int NmeaIdx = -1;  // P-List entry last positioned from NMEA data
  bool alarmMoved = false;  // the alarm station moved: its proximity check is due
  std::string InProc;
  std::string Stamp = "000000";     // DDHHMM of the current minute
  std::string RecStamp = "000000 "; // Stamp + " "
  std::string PosStamp = "@000000/";
};

// A callsign as the tables hold it: cut or padded to 10 characters.
std::string Call10(std::string_view call);

// Lookups: scan 0..PCnt (LCnt) comparing columns 1-10 exactly; set PIdx (LIdx) to the
// first match or -1, and return it.
int FindP(Station& st, std::string_view call10);
int FindL(Station& st, std::string_view call10);
// The same lookups without moving PIdx and LIdx, for code that only reads the tables.
int PEntry(const Tables& t, std::string_view call10);
int LEntry(const Tables& t, std::string_view call10);

// Insertions with the full-table rule; the new index is left in PIdx / LIdx.
void AddP(Station& st, std::string_view call10);
void AddL(Station& st, std::string_view call10);
void AddAll(Station& st, std::string_view line);
// Deletions with shifting and index bookkeeping. DelP refuses an own uplink (column 18
// "+") at any index but 1, showing the KILL message. DelL removes entry LIdx and pulls the
// LATEST page's first line back to the last entry when it lay beyond.
void DelP(Station& st, int k);
void DelL(Station& st);

// Counts one packet from L-List station i in the current hour slot (saturating at 99).
void CountHeard(Station& st, int i);
// Opens a new hour slot labelled with the hour; keeps at most 23 slots, oldest first.
void OpenHourSlot(Station& st, int hour);

// Time texts: Stamp (DDHHMM), RecStamp and PosStamp from the local date and time of day.
// With zulu time selected the time is moved back by the clock's offset from UTC, the hour
// wrapped into 0..23 and the day adjusted (across month ends too).
struct StampInput {
  int year, month, day, hour, minute;  // local date and time
  bool zulu;                           // reports in UTC ("z") rather than local ("/")
  int utcOffsetMinutes;                // local time minus UTC (-300 = EST)
};
void MakeStamps(Tables& t, const StampInput& in);

// Brings Stamp, RecStamp and PosStamp up to the clock.
void UpdateStamps(Station& st);

// Builds the two own records for the callsign call (cut or padded to 9 characters):
// position "0000.00N/00000.00W/NewUser", beacon "ZOVA 7.2b on line.".
void BuildOwnRecords(Station& st, std::string_view call);

// The own callsign field: columns 1-10 of P-List entry 0, as the tables compare it. That
// record is the one place the callsign is kept (the configuration saves the record as its
// first line); the 9-character callsign the TNC, the messages and the title use is its first
// 9 columns.
std::string_view OwnCall(const Station& st);

}  // namespace zova
