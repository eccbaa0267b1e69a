// Grid-square and compressed reports are not built yet: packets stay L-List text.
#include "decode/decoders.h"

namespace zova {

PosResult GridReport(Station&, const std::string&, int) { return {}; }
std::string Czova(Station&, const std::string&, const std::string&) { return {}; }

}  // namespace zova
