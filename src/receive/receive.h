// The receive routine: every line the TNC prints is cleaned, split into its monitored
// header, filtered, classified by its information field, handed to the right decoder and
// recorded in the L-List, the path table, the HEARD LOG and the ALL BEACONS log. Also the
// small channel monitors on that path: digipeat confirmation and channel load.
#pragma once
#include <string>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::receive {

// The header fields of a monitored line ("SRC>DEST,DIGI*,DIGI:info"), 1-based columns.
struct Header {
  int code = 0;        // 0 not of interest, 1 accepted, 99 accepted compressed report
  int s = 0;           // last column of the source field
  int c = 0;           // column of the ":" that ends the header
  std::string call10;  // source callsign, "*" removed, padded to 10
  std::string dest2;   // the two characters after the ">"
  std::string destPath;  // text between the ">" and the ":"
};

// Splits the header and applies the acceptance rules and filters; sets RxTag.
Header ParseHeader(Station& st, const std::string& line);
// One line: the whole receive routine for it.
void DoRcvPkt(Station& st, std::string line);
// Reads and processes lines while characters wait on the TNC port.
void RxLoop(Station& st);
// Shows text on the bottom row from column col (the row is blanked first when col > 2),
// unless the VIEW page is up or a station is hooked.
void BottomLine(Station& st, int col, const std::string& text);
// The own packet heard back: notes the time; in Space mode, the congratulation.
void DigiConfirm(Station& st);
// The channel-load estimate, run by the periodic tick.
void ChannelLoad(Station& st);

// A session in the TNC terminal (TermTnc), then back to the station: the map with its
// status lines, and a word that monitoring resumed.
void TncSession(Station& st, const std::string& kind, const std::string& banner);

}  // namespace zova::receive
