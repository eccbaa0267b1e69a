// The receive routine: every line the TNC prints is cleaned, split into its monitored
// header, filtered, classified by its information field, handed to the right decoder and
// recorded in the L-List, the path table, the HEARD LOG and the ALL BEACONS log. Also the
// small channel monitors on that path: digipeat confirmation and channel load.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "decode/packet.h"

namespace zova {
struct Station;
}  // namespace zova

namespace zova::receive {

// What one received line leaves for the receive loop.
struct RxResult {
  // A candidate record for P-List entry `entry`, applied with PositUpdate; none when the line
  // gave no position.
  std::optional<Rec80> NewPos;
  int entry = -1;
  std::string followOn;  // a line built from this one (an ARNAV waypoint), processed next; "" when none
};

// The acceptance rules and filters on a split line: returns 0 (not of interest), 1
// (accepted) or 99 (an accepted compressed report), and sets RxTag.
int ParseHeader(Station& st, const decode::Packet& p);
// One line: the whole receive routine for it.
RxResult DoRcvPkt(Station& st, std::string line);
// Reads and processes lines while characters wait on the TNC port.
void RxLoop(Station& st);
// Shows text on the bottom row from column col (the row is blanked first when col > 2),
// unless the VIEW page is up or a station is hooked.
void BottomLine(Station& st, int col, std::string_view text);
// The own packet heard back: notes the time; in Space mode, the congratulation.
void DigiConfirm(Station& st);
// The channel-load estimate, run by the periodic tick.
void ChannelLoad(Station& st);

// A session in the TNC terminal (TermTnc), then back to the station: the map with its
// status lines, and a word that monitoring resumed.
void TncSession(Station& st, const std::string& kind, const std::string& banner);

}  // namespace zova::receive
