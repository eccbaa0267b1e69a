// Own position report and beacon: first outline, the bodies follow.
#include "transmit/posit.h"

#include "core/station.h"

namespace zova {

bool SendPosit(Station&) { return false; }
std::string PositReport(const Station&) { return ""; }
bool PositChanged(const std::string& report, const std::string& last) { return report != last; }
std::string AmtorPositText(const Station&) { return ""; }
void SendBeacon(Station&, int) {}
std::string BeaconText(const Station&) { return ""; }
std::string SpaceBeaconText(const Station&) { return ""; }
std::string AmtorBeaconText(const Station&) { return ""; }
void BeaconTextEntry(Station&) {}
void ShowBeacon(Station&) {}
std::string PositionEntry(Station&, const std::string& start) { return start; }
std::string ApplyLatReply(const std::string& text, const std::string&) { return text; }
std::string ApplyLonReply(const std::string& text, const std::string&) { return text; }
bool PositionTextOk(const std::string&) { return false; }
void MyPositionEntry(Station&) {}
void CursorHelp(Station&) {}

}  // namespace zova
