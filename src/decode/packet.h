// A monitored packet split once into its header fields ("SRC>DEST,DIGI*,DIGI:info"). The
// receive routine makes one of every line, its filters and dispatch read it, and the decoders
// take it and return what they found; a decoder that turns a packet into another (a relayed
// object, a compressed report, an NMEA field beacon) returns a new one.
#pragma once
#include <string>
#include <string_view>

namespace zova::decode {

// The packet owns its line; the fields are columns of it, so a copy stays whole. Columns are
// 1-based, as the monitored-line format counts them.
struct Packet {
  std::string line;         // source, ">", destination and path, ":", information field
  int s = 0;                // last column of the source field: the first ">" at column 4 or later is s + 1 (0: none)
  int destAt = 0;           // first column of the destination: after that ">", or after the last ">"
                            // before the colon of an AEA TNC's chained header
  int c = 0;                // column of the ":" that ends the header: the first at column 7 or later (0: none)
  std::string call10;       // the source callsign without a trailing "*", padded to 10
  bool digipeated = false;  // a "*" stands in the header after the source field: a digipeater repeated it

  // Columns 1..s, as received.
  std::string_view source() const;
  // The text between the ">" after the source and the ":".
  std::string_view destPath() const;
  // The destination callsign: from destAt up to the first "," or the ":".
  std::string_view dest() const;
  // The header: columns 1..c.
  std::string_view header() const;
  // The information field: everything after the ":".
  std::string_view info() const;
  // Information column k (k = 1 is the data-type character); NUL outside the line.
  char Info(long k) const;
};

// Splits a line into its fields; aea: the TNC chains digipeaters with further ">" marks. A
// field that is not there is 0 (s, c): whether that is a packet the routine takes in is the
// receive routine's decision.
Packet SplitPacket(std::string line, bool aea);

// A packet with p's header and another line after it: line starts with p's header (columns
// 1..c), only the information field differs.
Packet Rewritten(const Packet& p, std::string line);

// A packet made by a decoder: line with its ":" at column c and the callsign field call10;
// the source field is found as in a received line.
Packet MadePacket(std::string line, int c, std::string call10);

}  // namespace zova::decode
