// KISS framing between a host and a KISS TNC: frames between FEND bytes, FEND and FESC
// escaped inside them, a command byte in front (TNC port in the high nibble, the command
// in the low one). The encoder builds data and parameter frames; the decoder takes a byte
// stream of any quality and gives back the complete frames, counting the bad ones.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zova::link {

inline constexpr unsigned char kFend = 0xC0;
inline constexpr unsigned char kFesc = 0xDB;
inline constexpr unsigned char kTfend = 0xDC;
inline constexpr unsigned char kTfesc = 0xDD;

// The low nibble of the command byte.
enum class KissCommand : unsigned char {
  Data = 0,
  TxDelay = 1,     // key-up delay, in 10 ms units
  Persistence = 2, // p-persistence, p = (value + 1) / 256
  SlotTime = 3,    // in 10 ms units
  TxTail = 4,
  FullDuplex = 5,  // 0 half duplex, anything else full duplex
  SetHardware = 6,
};

// The longest frame the decoder takes (command byte not counted): ten address fields, the
// control and PID bytes and an information field of 256 bytes, AX.25's largest.
inline constexpr size_t kMaxKissFrame = 10 * 7 + 2 + 256;

// One whole frame on the wire: FEND, command byte, escaped payload, FEND.
std::string KissFrame(int port, KissCommand command, std::string_view payload);
// A parameter frame carrying one byte (TXDELAY, persistence, slot time, full duplex).
std::string KissParameter(int port, KissCommand command, int value);

// Reads a KISS byte stream. The stream starts as if a FEND had just passed, so bytes before
// the first FEND make a frame of their own (counted bad when it is not a frame). A frame is
// bad when it is empty but for its command byte, longer than kMaxKissFrame, holds an FESC
// that is not followed by TFEND or TFESC, or ends right after an FESC. Empty frames (FEND
// FEND) are only separators.
class KissDecoder {
 public:
  // Takes one byte; true when it completed a good frame, then in command() and payload()
  // until the next call.
  bool Push(unsigned char byte);
  // Takes bytes up to the end of the next good frame (the same as Push on each, faster):
  // returns how many it took, and sets complete when the last of them ended a good frame.
  size_t Feed(std::string_view bytes, bool& complete);
  // Drops a frame in progress (the stream had a gap): it counts as bad when it had begun.
  void Resync();

  int port() const { return command_ >> 4; }
  KissCommand command() const { return static_cast<KissCommand>(command_ & 0x0F); }
  std::string_view payload() const { return std::string_view(buffer_).substr(1); }
  // Bad frames seen so far.
  long bad() const { return bad_; }
  // True while a frame has begun and not ended.
  bool InFrame() const { return started_; }

 private:
  void Reset();

  std::string buffer_;  // the frame so far, command byte first, unescaped
  unsigned char command_ = 0;
  bool done_ = false;     // buffer_ holds the frame last returned
  bool started_ = false;  // a byte of this frame has arrived
  bool escaped_ = false;  // the last byte was FESC
  bool broken_ = false;   // the frame is bad already; the rest of it is skipped
  long bad_ = 0;
};

}  // namespace zova::link
