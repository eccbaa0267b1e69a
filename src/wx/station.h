// Weather station readings: the hexadecimal line a weather station sends ("*" and 13
// digits: wind direction in sixteenths of the circle, wind speed in MPH, temperature in F
// plus 56, four digits not read, and the rain gauge's counter), its weather block with the
// rain of the last hour and day from the station's rain history, the station on the second
// port, and the same lines relayed in packets by other stations ("#" and "*" forms).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"

namespace zova {
struct Station;
struct WxState;
}  // namespace zova

namespace zova::wx {

// The values of one line.
struct WxSample {
  int dir = 0;       // degrees, 0..337
  int speed = 0;     // MPH (a "#" line's figure divided by 1.6)
  int temp = 0;      // F
  long rain = 0;     // the rain gauge's counter
};

// Reads a line: leading control characters (the LF the line before left) and trailing blanks
// and line ends are dropped; what remains must be the marker ("*", or "#" for a relayed
// line) and 13 hexadecimal digits (either case). exact: nothing may follow them (the
// station's own line and the 14-character "*" packet); a "#" packet may carry more text.
// Anything else is no reading.
std::optional<WxSample> ReadWxLine(std::string_view line, bool exact);

// The rain text of a counter reading n: m is the rain gauge setting (100 hundredths, 10
// tenths, 0 none) or 99 for the raw count ("/r" + four digits, the rings untouched).
// Otherwise n becomes hundredths of an inch and the rings give the rain of the last hour
// ("/R" + three digits) and, when there was some, of the last 24 hours ("/P"); slot is the
// ten-minute slot of the hour (0..5) and hour the clock's hour. A counter that went back
// (reset) gives no rain text and starts the rings again with the next reading.
std::string RainText(WxState& w, long n, int m, int slot, int hour);

// The block of a reading (from column 44 of the record): "_" + direction ("360" for north) +
// "/" + speed + "/T" + temperature + rain text + "/U-II(auto)" and 8 blanks.
std::string WxBlock(const WxSample& s, const std::string& rain);

// WxLine: a line straight to its block (rain as RainText gives it for setting m, with the
// local clock's slot and hour). Empty when the line is no reading.
std::string WxLine(Station& st, std::string_view line, int m, bool exact, WxSample* sample = nullptr);

// The weather station on the second port, called by the main loop: takes in what the station
// sent (its last complete line is kept), and once FixPer seconds have passed since the last
// reading and a new line has come, reads it (WxStation). Returns the own record for
// PositUpdate on entry 0 when the line was a reading.
std::optional<Rec80> WxStationStep(Station& st);
// One reading of the station's line: a good line gives a copy of the own record its block
// (and its time stamp, unless in grid-square mode), shows the readout, and makes the own
// report due at once when the weather changed and the report was due later than MovePer;
// anything else is shown where the readout goes and gives none.
std::optional<Rec80> WxStation(Station& st, std::string_view line);

// A candidate record for P-List entry `entry`.
struct WxUpdate {
  int entry = -1;
  Rec80 rec;
};
// A raw weather line in a packet from the station call10 (info: the information field, "#"
// or a 14-character "*" form). When the station is in the P-List with the weather symbol,
// its record with the new block and stamps, marked "remote) " from column 69, for the caller
// to apply; none otherwise. RxTag is "WX:".
std::optional<WxUpdate> WxRemote(Station& st, std::string_view info, std::string_view call10);

}  // namespace zova::wx
