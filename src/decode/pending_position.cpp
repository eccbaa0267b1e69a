// Position decoding is not built yet: packets stay L-List text.
#include "decode/decoders.h"

namespace zova {

PosResult PosRpt(Station&, const std::string&, int) { return {}; }
PosResult PosSeen(Station&, const std::string&, const std::string&, const std::string&, int, int, int) { return {}; }
bool ObjRelay(Station&, std::string&, int, int&, std::string&) { return false; }
void DeLine(Station&, std::string&) {}
void AreaQuery(Station&, const std::string&, int, int) {}

}  // namespace zova
