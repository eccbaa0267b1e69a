// The weather block of a P-List record and what the operator does with it: the one-line
// readout, the step to the next weather station, and the entry dialog that writes the own
// weather report. A weather station's record carries its block from column 44 on: "_",
// direction, "/", speed in MPH, "/T" and the temperature in F, then optional fields ("/D" dew
// point, "/B" pressure, "/R" rain or "/S" snow) and the source ("/WX rept", "/NWS data").
#pragma once
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::wx {

// A number as a three-character field of the block: 0..999 zero-padded ("007"), a negative
// one with its sign in front of one or two digits (" -5", "-12"); held to -99..999.
std::string Field3(long v);

// The readout of a record: " " + columns 1-9, then direction:speed with the unit, the
// temperature with the degree sign (code page 437, 248) and F or C, and the dew point or the
// rain of the last hour; an NWS station shows its note instead. metric gives KPH and Celsius.
// Always 34 characters.
std::string WxReadout(const Rec80& rec, bool metric);
// Shows the readout of P-List entry i (or of rec) at row 1, column 17, underlined in colour 9.
void WxShow(Station& st, int i);
void WxShowRecord(Station& st, const Rec80& rec, int underline = 9);

// "N - Next WX stn": the next P-List entry with a weather symbol ("_" or "W") after the last
// one shown, with its readout; -1 (and blanks where the readout goes) when there is none
// left, and the next call starts again from the own station. The caller shows the entry as
// the selected station.
int WxNext(Station& st);

// The answers of the entry dialog, as typed.
struct WxEntryReplies {
  std::string dir, speed, temp, dew, rain, baro;
};
struct WxEntryBlock {
  std::string block;    // the own record from column 44 on
  bool metric = false;  // a speed in KPH or a temperature in Celsius was typed
};
// The own weather block the answers give (the field rules of the dialog).
WxEntryBlock MakeEntryBlock(const WxEntryReplies& r);
// The dialog (WX cmds EnterWX): asks for each field and the other conditions, writes the own
// records, and makes the position report and the beacon due now, their intervals started
// again from 15 seconds.
void WxEntry(Station& st);

}  // namespace zova::wx
