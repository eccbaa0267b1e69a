// The serial ports as the station uses them: opening the TNC port and the second port,
// and assembling the TNC's text into lines.
#pragma once
#include <string>
#include <string_view>

namespace zova {
struct Station;
}  // namespace zova

namespace zova::tnc {

// COM number (1..4) of a port name "COM1:".."COM4:", 0 for "NONE" or anything else.
int ComNumber(const std::string& name);
// Opens port 1 (when the TNC port is enabled) and port 2 (when a device is configured).
// A port that cannot be opened is reported and left closed; the program goes on.
void OpenPorts(Station& st);
// Assembles one line from the TNC port into RxLine (1 s time-out, control characters
// stripped from the front except an STX).
std::string ReadLine(Station& st);
// Writes text to the TNC port as it stands (nothing when the port is closed).
void TncWrite(Station& st, std::string_view text);
// Writes text and a carriage return to the TNC port.
void TncCommand(Station& st, std::string_view text);
// A TNC whose device has come back (reopened after it vanished, or its network connection
// made again or made for the first time) may have lost its settings with its power or its
// program: it is initialised again.
void TncReconnectStep(Station& st);

}  // namespace zova::tnc
