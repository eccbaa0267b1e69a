// What tncsim is to the station: a TNC-2 command interpreter that talks text, or a KISS TNC
// that passes frames. Both take the station's bytes, the frames heard on the channel and the
// lines of the feed, and give back bytes for the station, frames to transmit and the
// events for the log.
#pragma once
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/tnc2.h"

namespace tncsim {

class Engine {
 public:
  virtual ~Engine() = default;
  // Bytes the station wrote.
  virtual zova::link::Output Input(std::string_view bytes, std::time_t now) = 0;
  // A frame heard on the channel.
  virtual zova::link::Output Heard(const zova::link::Frame& f, std::time_t now) = 0;
  // A line of the feed: a monitored line as the TNC prints it.
  virtual zova::link::Output Print(std::string_view text) = 0;
  // Timed work (the beacon); call it at NextTimer() or later.
  virtual zova::link::Output Tick(std::time_t now) = 0;
  virtual std::optional<std::time_t> NextTimer() const = 0;
};

// The TNC-2 interpreter, in AMTOR mode from the start when amtor is set.
std::unique_ptr<Engine> MakeTextEngine(const std::string& mycall, bool amtor);

// A one-port KISS TNC. Data frames from the station that hold UI frames are transmitted and
// logged "conv<TAB>SRC>DEST,PATH:text"; its parameter frames are logged "kiss<TAB>TXDELAY 30"
// (PERSIST, SLOTTIME, TXTAIL, FULLDUP, SETHW), anything else "kiss<TAB>bad frame",
// "kiss<TAB>not UI", "kiss<TAB>port N" (a port this TNC does not have). Heard frames go
// to the station as KISS data frames. A feed line is a monitored line made a frame, or
// "kiss:" and hexadecimal bytes sent to the station as they stand (noise, broken frames).
std::unique_ptr<Engine> MakeKissEngine();

// The bytes of "kiss:c000ff..." (blanks allowed between them); nothing when the text is not
// of that form.
std::optional<std::string> RawKissLine(std::string_view text);

}  // namespace tncsim
