// The FILE menu of the key dispatcher.
#pragma once

namespace zova {

struct Station;

// FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem.
void FileMenu(Station& st);

}  // namespace zova
