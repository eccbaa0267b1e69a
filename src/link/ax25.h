// AX.25 unnumbered information (UI) frames, as they travel inside KISS data frames: the
// address fields (destination, source, up to 8 digipeaters; 7 bytes each, the callsign's
// characters shifted left one bit, then an SSID byte carrying the command/response or
// has-been-repeated bit and, on the last address, the end bit), the control byte 0x03, the
// PID 0xF0 (no layer 3) and the information field. No frame check sequence: the TNC checks
// and strips it.
#pragma once
#include <string>
#include <string_view>

#include "link/tnc2.h"

namespace zova::link {

inline constexpr unsigned char kAx25Ui = 0x03;
inline constexpr unsigned char kAx25NoLayer3 = 0xF0;
inline constexpr size_t kAx25MaxDigis = 8;
inline constexpr size_t kAx25MaxInfo = 256;

// A frame as the TNC-2 interpreter sends it: destination (command bit set), source, the
// path with its repeated bits, 0x03, 0xF0, the information field. The callsigns are the
// interpreter's (NormalCall form); a path longer than 8 is cut to 8.
std::string EncodeUi(const Frame& f);

enum class Ax25Kind {
  Ui,     // a UI frame with PID 0xF0: a packet of text the station reads
  Other,  // a well-formed frame of another kind (connected-mode, or another protocol)
  Bad,    // not an AX.25 frame: too short, an address without its end bit, more than 8
          // digipeaters, a character that is no callsign's, an oversized field
};

// Reads a frame. For Ui the frame's addresses, repeated bits and information field are put
// in out (callsigns in NormalCall form: upper case, "-0" dropped).
Ax25Kind DecodeUi(std::string_view bytes, Frame& out);

}  // namespace zova::link
