// Run-time errors of the platform layer. Platform calls that fail report the BASIC-style
// error code the station's error trap understands; nothing above the platform layer throws.
#pragma once
#include <stdexcept>
#include <string>

namespace zova::platform {

// The error codes the station's trap distinguishes.
enum ErrCode : int {
  kErrSyntax = 2,
  kErrIllegalCall = 5,
  kErrOutOfMemory = 7,
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrDeviceIo = 57,
  kErrPastEnd = 62,
  kErrBadFileName = 64,
  kErrCommOverflow = 69,
  kErrPathNotFound = 76,
};

// Thrown by a platform call that cannot complete (a serial port that vanished mid-read,
// a receive buffer that overflowed). The main loop's error trap catches it.
class IoError : public std::runtime_error {
 public:
  IoError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace zova::platform
