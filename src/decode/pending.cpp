// Decoders that are not built yet. Each leaves the packet as it found it, so that it is kept
// as L-List text, which is what the station does with anything it does not decode.
#include "decode/decoders.h"

namespace zova {

void RemoteWx(Station&, const std::string&, int) {}
int WxAlarmTest(Station&, const Rec80&) { return 0; }
void OwnWxDisplay(Station&) {}
bool DxShow(Station&, const std::string&) { return false; }
void DxSpot(Station&, const std::string&, int) {}
void ShowTelemetry(Station&, int) {}

}  // namespace zova
