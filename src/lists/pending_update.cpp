// Position updates are not built yet: NewPos is not applied.
#include "decode/decoders.h"

namespace zova {

void PositUpdate(Station&) {}

}  // namespace zova
