// The own station's reports: the position report built from P-List entry 0 (normal,
// grid-square and AMTOR forms), the beacon built from L-List entry 0 (normal, space and
// AMTOR forms), the change test that restarts the position interval, and the operator's
// dialogs that set the beacon text and the own position.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::transmit {

// Builds the own position report and sends it (the caller has decided it is due). Syncs
// the path first, refreshes the own time stamp when no GPS or grid mode owns it, sends
// nothing while the own latitude is "0000.00", and then applies the interval rules:
// changed -> PosPer 8 (MovePer with a position, DF or weather device); unchanged -> PosPer
// 2 x + 2 unless XmitNow, capped at MaxPer; while a typed DF report's burst lasts, at most
// 8 s; PosNext := now + PosPer. A changed report also queues "BT /..." in TncCmd. LastPosit
// takes the report. Returns true when the report counted as changed.
bool SendPosit(Station& st);
// The report text SendPosit sends (normal or grid-square form), from the own record as it
// stands (no stamp refresh, no sending).
std::string PositReport(const Station& st);
// The change test: report and previous report differ in characters 8-41 or 53 to the end.
bool PositChanged(const std::string& report, const std::string& last);
// The AMTOR form of the own position: the exact characters written to the TNC port.
std::string AmtorPositText(const Station& st);

// The three forms of the own beacon.
enum BeaconMode { kBeaconNormal = 0, kBeaconSpace = 1, kBeaconAmtor = 2 };
// Sends the own beacon in the given form. kBeaconNormal only writes the text with
// SendLine: the command-mode sequence (and its sending indication) before it is the
// scheduler's. kBeaconSpace and kBeaconAmtor give the sending indication themselves and
// write straight to the TNC port.
void SendBeacon(Station& st, int mode);
// The normal beacon text: L-List entry 0 from column 18, right-trimmed.
std::string BeaconText(const Station& st);
// The exact characters the space and AMTOR forms write to the TNC port.
std::string SpaceBeaconText(const Station& st);
std::string AmtorBeaconText(const Station& st);

// The beacon text entry (key Alt-B).
void BeaconTextEntry(Station& st);
// Shows the current beacon on the two bottom rows in a frame.
void ShowBeacon(Station& st);

// The manual position entry: works on an 18-character text DDMM.mmN/DDDMM.mmW (latitude
// in 1-8, longitude in 10-18), asks for latitude and longitude, and repeats with "BAD
// FORMAT!..." until the text is well formed. A longer start text is cut to 18, a shorter
// one completed from "0000.00N/00000.00W". Returns the accepted text.
std::string PositionEntry(Station& st, const std::string& start);
// The position text after one latitude or longitude reply (the overwrite rules); exposed
// for the format check and its tests.
std::string ApplyLatReply(const std::string& text, const std::string& reply);
std::string ApplyLonReply(const std::string& text, const std::string& reply);
// The format check: 18 characters with the first longitude digit 0 or 1, digits where the
// degrees and minutes go (minute decimals may be blank), N/S and E/W, at most 90 and 180
// degrees and 59 minutes, so that no typed text turns into a malformed report.
bool PositionTextOk(const std::string& text);
// INPUTS My-pos: the manual position entry, starting from the map cursor's position, into
// the own record (columns 26-33 and 35-43; the symbol table character stays).
void MyPositionEntry(Station& st);

// Grid-square position mode switched on: "@" + the own locator + "]" into columns 18-25 of
// both own records and the beacon text into the own comment; switched off: PosStamp there.
void GridPositSwitch(Station& st, bool on);

// The help lines shown while the operator moves the map cursor onto the own location.
void CursorHelp(Station& st);

}  // namespace zova::transmit
