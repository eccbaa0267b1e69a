// The serial ports as the station uses them: opening the TNC port and the second port,
// and assembling the TNC's text into lines.
#pragma once
#include <string>

namespace zova {

struct Station;

// COM number (1..4) of a port name "COM1:".."COM4:", 0 for "NONE" or anything else.
int ComNumber(const std::string& name);
// Opens port 1 (when the TNC port is enabled) and port 2 (when a device is configured).
// A port that cannot be opened is reported and left closed; the program goes on.
void OpenPorts(Station& st);
// Assembles one line from the TNC port into RxLine (1 s time-out, control characters
// stripped from the front except an STX).
std::string ReadLine(Station& st);
// The receive routine: reads line after line while characters wait on the TNC port.
void RxLoop(Station& st);
// Shows a received line on the bottom row with its disposition tag.
void BottomLine(Station& st, const std::string& line);

}  // namespace zova
