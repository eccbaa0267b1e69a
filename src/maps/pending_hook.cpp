// The hook commands are not built yet: Enter on the map hooks nothing.
#include "maps/view.h"

namespace zova {

void HookAtCursor(Station&) {}

}  // namespace zova
