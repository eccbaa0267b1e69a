// Starting the system's command interpreter and waiting for it (the DOS command).
#pragma once
#include <filesystem>
#include <string>

namespace zova::platform {

// Runs the user's shell ($SHELL, else /bin/sh) interactively in dir on the controlling
// terminal and waits until it exits. Returns its exit status, or -1 with a message when no
// terminal is available or the shell cannot be started.
int RunShell(const std::filesystem::path& dir, std::string* message);

}  // namespace zova::platform
