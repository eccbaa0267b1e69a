// Steps of the periodic tick and of the object editor that other subsystems provide: the
// quiet-channel step of the receive side, weather alarms, the
// DF bearing entry. Until they are built each does nothing, so the tick
// runs its other steps in their order and the editor goes on with the comment.
#include "transmit/objects.h"
#include "transmit/scheduler.h"

namespace zova {

void QuietChannel(Station&) {}
void AlarmSound(Station&) {}
void DfObjectEntry(Station&, Rec80&) {}

}  // namespace zova
