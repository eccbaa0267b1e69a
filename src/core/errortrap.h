// The error trap: turns a run-time error code into the program's own message and says how
// the program goes on: retry the failed step, continue after it, or end.
#pragma once
#include <fstream>
#include <string>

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

// Opens a DOS-named file of the station directory for reading, going through the error
// trap on failure (unless quiet). Sets FileName and LastErr; returns the error code (0 = ok).
int OpenIn(Station& st, const std::string& dosName, std::ifstream& in, bool quiet = false);
int OpenOut(Station& st, const std::string& dosName, std::ofstream& out, bool append = false,
            bool quiet = false);

}  // namespace zova
