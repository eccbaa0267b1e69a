// The KISS port: to the station it is a serial text TNC (bytes written, characters waiting,
// characters read, modem lines), but inside it holds the TNC-2 command interpreter and
// talks KISS to the real device underneath (a KISS TNC on a serial line, or a software
// modem over TCP). Converse lines go out as AX.25 UI frames; heard UI frames come back as
// the monitored lines a text TNC prints; the interpreter's TXDELAY, PERSIST, SLOTTIME and
// FULLDUP go to the TNC as KISS parameters at link start and whenever they change.
//
// What the device sends is read through a bounded decoder: bad frames are dropped and
// counted, frames that are no text packets (not UI, not PID 0xF0, another KISS port or
// command) are dropped and counted apart, and heard frames are decoded only while the
// receive buffer has room for their line, so no frame overflows it.
#pragma once
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/kiss.h"
#include "link/tnc2.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace zova::link {

struct KissStats {
  long monitored = 0;  // UI frames turned into monitored lines (MONITOR off: none shown)
  long bad = 0;        // frames that were not frames: broken KISS, broken AX.25
  long other = 0;      // good frames the station does not read
};

class KissPort : public platform::ComPort {
 public:
  // device is the port the TNC is on (not yet open); kissPort the TNC port (0..15) the
  // station transmits on and listens to.
  KissPort(std::unique_ptr<platform::ComPort> device, platform::Clock& clock, int kissPort = 0);

  int Open(const std::string& path, int baud, size_t bufferBytes) override;
  void Close() override;
  bool IsOpen() const override { return device_->IsOpen(); }
  int Waiting() override;
  std::string Read(int n) override;
  void Write(std::string_view text) override;
  void SetModemControl(int mcr) override { device_->SetModemControl(mcr); }
  int ModemControl() const override { return device_->ModemControl(); }
  int ModemStatus() override { return device_->ModemStatus(); }
  int Fd() const override { return device_->Fd(); }
  // No room for another heard line: the device's frames wait (in its buffer and driver).
  bool Full() const override;
  const std::string& Path() const override { return device_->Path(); }
  // The interpreter keeps the station's settings whatever happens to the device, so only a
  // new opening of this port counts (a reconnected device gets its KISS parameters here).
  unsigned Connections() const override { return opens_; }
  long BadFrames() const override { return stats().bad; }

  KissStats stats() const;
  const Tnc& tnc() const { return tnc_; }

 private:
  std::time_t Now();
  // Link start (parameters again after every reconnection) and the interpreter's timers.
  void Service();
  void SyncParameters(bool all);
  void Transmit(const std::vector<Frame>& frames);
  void Print(const std::string& text);
  void Decode(int raw);
  void Take(std::time_t now);
  void NoteGap(int code);

  std::unique_ptr<platform::ComPort> device_;
  platform::Clock& clock_;
  const int port_;
  Tnc tnc_;
  KissDecoder decoder_;
  KissStats stats_;
  Frame heard_;  // reused for every heard frame
  std::string text_;  // what the interpreter printed, for the station to read
  size_t capacity_ = 2048;
  bool overflow_ = false;
  std::string chunk_;  // bytes taken from the device and not yet decoded
  size_t chunkAt_ = 0;
  long untilGap_ = -1;  // bytes before the device's stream has a gap (-1: none known)
  unsigned connections_ = 0;  // the device's Connections() when it last got the parameters
  unsigned opens_ = 0;
  int sent_[4] = {-1, -1, -1, -1};  // TXDELAY, persistence, slot time, full duplex as sent
};

// The KISS figures of a port, or nothing when it is no KISS port.
std::optional<KissStats> KissStatsOf(const platform::ComPort& port);

}  // namespace zova::link
