// The error trap: turns a run-time error code into the program's own message and says how
// the program goes on: retry the failed step, continue after it, or end.
#pragma once
#include <string>
#include <string_view>

#include "platform/stationdir.h"

namespace zova {

struct Station;

enum class TrapAction { Retry, Continue, End };

// Handles error `code` as the station always has: prints its message, counts serial
// errors, beeps where due, stores the code in LastErr. For an error it cannot recover from
// it prints the diagnostic dump and "OOOPS! ERR number ", waits for Enter and returns End.
TrapAction ErrorTrap(Station& st, int code);

// Thrown to end the program after a fatal error has been reported.
struct FatalError {
  int code;
};

// Notes the outcome of a file operation on a DOS-named file where the error trap and the
// messages look for it: FileName, LastErr, and FileReason (the system's reason for a
// failure, empty otherwise). Returns the error code (0 = done); the caller decides whether
// the failure goes through the trap.
int NoteFile(Station& st, std::string_view dosName, const platform::FileStatus& status);

}  // namespace zova
