// The DX cluster, as the station monitors a cluster node's packets in DX mode: spot lines
// ("DX de "), announcements ("To ALL", "To LOC", "WX de ", "WWV de"), talk lines to a user,
// the node's reply to a user query ("User" and "Location" lines) and the lines of a spot
// listing. Spots and announcements go into the ALL BEACONS log, a spot's DX station becomes
// an object placed by its grid square or its callsign prefix, and listing lines are kept in
// the spot-listing store that the digipeater page shows in DX mode.
//
// The parsers take the information text and return what they found; DxLine applies them to
// the station's tables and returns what the receive routine then does (the talk line for the
// message reception, the line for the log, the object for PositUpdate, the Morse text).
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::dx {

// What the first six characters of the information text make of it.
enum class DxKind { Other, Spot, Announcement, User, Location };
DxKind LineKind(std::string_view info);

// A talk line "ADDRESSEE de SENDER TIME: text": the addressee is a callsign (so " de " starts
// in columns 5-10), the sender one too, and ": " starts within the 12 columns after the
// sender's callsign, which hold the time. The text loses its trailing bells.
struct Talk {
  std::string addressee, sender, text;
};
bool ParseTalk(std::string_view info, Talk& talk);

// A spot line, cut to 75 columns and trimmed: "DX de SPOTTER:  FREQ  DXCALL  COMMENT  TIME".
struct Spot {
  std::string text;
  std::string call;        // columns 27-36, up to the first blank
  bool mhzKnown = false;   // columns 17-19 read as a number (the frequency's MHz)
  int mhz = 0;
  std::string locator;     // columns 40-43 when the comment starts with one word of four
  bool iota = false;       // the comment starts "IOTA"
};
Spot ParseSpot(std::string_view info);
// The band filter: 0 passes all spots, 1 (HF) those below 30 MHz, 2 (VHF) those above 26.
// A frequency that is not a number passes only when every spot does.
bool PassesBand(const Spot& spot, int filter);
// A callsign the station can keep as an entry: 3 to 10 letters, digits, "/" or "-", with at
// least one letter and one digit.
bool PlausibleCall(std::string_view call);
// What the Morse announcement sounds for a spot: the DX callsign (columns 27-32) and, with
// the frequency option, " AT" and the frequency as it stands in columns 17-23 ("." as "R"
// when it stands at column 20).
std::string SpotMorse(const std::string& text, bool withFrequency);

// The user of a "User" line: the text from column 16 to the next blank; "xxxx" when that is
// no callsign.
std::string UserOf(std::string_view info);
// The position of a "Location" line: the word beginning "Locati", then degrees, minutes and
// hemisphere of the latitude and of the longitude. The record texts (DDMM.  N, DDDMM.  W).
struct Location {
  bool valid = false;
  std::string lat, lon;
};
Location ParseLocation(std::string_view info);

// A line of a spot listing: "-" at column 37, blanks at 23-24 and "Z " at 46-47.
bool IsListingLine(std::string_view line);

// What DxLine found in one packet.
struct DxResult {
  bool talk = false;     // talkLine goes to the message reception
  Talk talkLine;
  std::string logLine;   // a new spot or announcement for the ALL BEACONS log, "" for none
  int entry = -1;        // a P-List entry to apply record to with PositUpdate, -1 for none
  Rec80 record;
  std::string morse;     // what the Morse announcement sounds, "" for nothing
};
// One packet's information text from source (10 characters) while DX mode is on. Adds the
// node to the L-List and the spotted or located station to the P-List where needed, and
// keeps the user of a "User" line until its "Location" line.
DxResult DxLine(Station& st, std::string_view source10, std::string_view info);

// A spot-listing line into the store (LPath rows 1..listCnt in DX mode, the line from
// column 2): false when it is no listing line or DX mode is off. A line already stored is
// taken and ignored; a full store drops its oldest row.
bool DxShow(Station& st, std::string_view line);
// Sorts the store into descending text order when new lines came since the last sort.
// Returns whether it did.
bool DxSort(Station& st);

// alt-F: "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs": H gives HF only, V
// VHF only, another key all spots; Escape keeps the choice.
void DxFilterMenu(Station& st);

}  // namespace zova::dx
