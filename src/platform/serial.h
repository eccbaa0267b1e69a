// Serial ports: COM1..COM4 as the station sees them. A port keeps its own receive buffer
// (2048 bytes for the TNC port, 1024 for the second port, as the PC's driver did), reads
// from the device only when asked, and never blocks. The modem control register value the
// program reads is the one it last wrote (DTR bit 0, RTS bit 1); the modem status register
// has DSR in bit 5 (0x20).
//
// A full receive buffer takes nothing more from the device: what the device sends meanwhile
// waits in the driver (the kernel's buffer of the terminal or connection, and beyond it the
// sender, held back) until the program has read enough, so nothing is lost to it.
//
// Failures: a port that cannot be opened reports an error code from Open(); a port that
// vanishes while open throws IoError(57) once, closes itself and is reopened later when
// asked. The memory port of the tests can also be made to overflow (IoError(69), the excess
// lost), as a device behind a lossy driver would.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace zova::platform {

class ComPort {
 public:
  virtual ~ComPort() = default;
  // Opens the device at the speed ("9600", "4800", ...). Settings are always raw 8N1, no flow
  // control. Returns 0, or the error code: 53 no such device, 57 it cannot be opened or set.
  virtual int Open(const std::string& path, int baud, size_t bufferBytes) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Characters waiting in the receive buffer, after taking in what the device has.
  virtual int Waiting() = 0;
  // Up to n characters from the receive buffer (fewer when fewer are waiting).
  virtual std::string Read(int n) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void SetModemControl(int mcr) = 0;
  virtual int ModemControl() const = 0;
  virtual int ModemStatus() = 0;
  // A descriptor that becomes readable when new input arrives (-1 if none): the main loop
  // sleeps on it instead of spinning.
  virtual int Fd() const { return -1; }
  // The receive buffer has no room: the device's input waits where it is, and a wait for
  // input does not wake for it (it could not be taken in).
  virtual bool Full() const { return false; }
  // The device path this port was opened with.
  virtual const std::string& Path() const = 0;
  // How often the device has been opened or its connection has come up, reopenings after a
  // loss included: a port built over this one compares it to set the device up again.
  virtual unsigned Connections() const { return 0; }
  // Frames a framed link (a KISS TNC) dropped as broken; -1 for a plain byte stream.
  virtual long BadFrames() const { return -1; }
};

// A real serial device (or pseudo-terminal) through termios. A path "gpsd://host[:port]"
// (port 2947 by default) is a TCP connection to gpsd instead: the port asks for gpsd's raw
// NMEA stream and delivers only the sentences, so a GPS behind gpsd reads like one on a
// serial line. The connection is made without blocking; a gpsd that is not there yet is
// connected later, one that goes away is reported like a vanished device and reconnected.
// Nothing is written to gpsd but the request. A path "tcp:host:port" (port 8001 when none
// is given, the usual one of software modems) is a plain byte stream to a TCP service, such
// as a network TNC: connected the same way, what is written while the connection is being
// made goes out once it stands, and a peer that closes is a vanished device.
std::unique_ptr<ComPort> MakeTermiosPort();

// An in-memory port for tests: bytes pushed in are received, bytes written are collected.
class MemoryPort : public ComPort {
 public:
  int Open(const std::string& path, int baud, size_t bufferBytes) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int Waiting() override;
  std::string Read(int n) override;
  void Write(std::string_view text) override;
  void SetModemControl(int mcr) override { mcr_ = mcr; }
  int ModemControl() const override { return mcr_; }
  int ModemStatus() override { return msr_; }
  bool Full() const override { return rx_.size() >= capacity_; }
  const std::string& Path() const override { return path_; }
  unsigned Connections() const override { return opens_; }

  // Test side.
  void Feed(std::string_view bytes);      // as if the device sent them (beyond the buffer: lost)
  // As if the device sent them through a driver that holds what does not fit, as the
  // termios port's driver does: taken in as the buffer has room.
  void FeedHeld(std::string_view bytes);
  size_t Held() const { return held_.size(); }
  std::string TakeWritten();              // everything written since the last call
  const std::string& Written() const { return written_; }
  void SetModemStatus(int msr) { msr_ = msr; }
  int baud = 0;

 private:
  void TakeHeld();
  bool open_ = false;
  std::string path_;
  size_t capacity_ = 2048;
  std::deque<char> rx_;
  std::deque<char> held_;  // what the "driver" holds for a full buffer
  bool overflow_ = false;
  std::string written_;
  int mcr_ = 0, msr_ = 0x20;
  unsigned opens_ = 0;
};

}  // namespace zova::platform
