// Sending through the TNC: first outline, the bodies follow.
#include "transmit/send.h"

#include "core/station.h"

namespace zova {

void SendLine(Station&, const std::string&) {}
void PathSync(Station&) {}
void SendPacket(Station&, const std::string&, const std::string&) {}
void SendingIndication(Station&) {}
std::string ReadTncPath(Station&) { return ""; }
std::string UnPathFromReply(const std::string&) { return ""; }
void PathCommand(Station&) {}
void DigiPathMenu(Station&) {}
std::string AltPath(const Station&, const std::string&, bool* found) {
  if (found) *found = false;
  return "";
}
int SaveAltPath(Station&, const std::string&) { return 0; }
int DeleteAltPath(Station&, const std::string&) { return 0; }
bool BandSwitch(Station&, int) { return false; }
void BandMenu(Station&) {}

}  // namespace zova
