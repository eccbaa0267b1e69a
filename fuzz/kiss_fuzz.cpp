// Whatever a KISS TNC or a software modem sends goes through the KISS port: the input is
// the device's byte stream. Its first byte sets the interpreter's monitor switches, and may
// have the station send a converse line made of the input's tail. Checked on every input:
// the station's buffer never holds more than it takes, no monitored line is longer than one
// frame can make, and every frame the port sends decodes back to the line it was made of.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "link/ax25.h"
#include "link/kiss.h"
#include "link/kissport.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/serial.h"

using namespace zova;

namespace {

constexpr int kStationBuffer = 2048;
constexpr size_t kLongestLine = 400;

struct Fixture {
  platform::FakeClock clock{{2024, 6, 15, 12, 0, 0}};
  platform::MemoryPort* device = nullptr;
  std::unique_ptr<link::KissPort> port;
  Fixture() {
    auto dev = std::make_unique<platform::MemoryPort>();
    device = dev.get();
    port = std::make_unique<link::KissPort>(std::move(dev), clock);
    port->Open("fuzz", 9600, kStationBuffer);
    port->Write("\x03\x03\x03" "ECHO OFF\rMYCALL KB1ABC-9\rUN ZOVA VIA RELAY,WIDE2-2\rconv\r");
    device->TakeWritten();
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// The station reads what is waiting, as its receive loop does.
void Drain(Fixture& f, std::string& pending) {
  for (int round = 0; round < 10000; ++round) {
    int n = 0;
    try {
      n = f.port->Waiting();
    } catch (const platform::IoError&) {
      continue;  // reported like a driver's overflow; the stream goes on
    }
    Check(n >= 0 && n <= kStationBuffer);
    if (n == 0) return;
    pending += f.port->Read(n);
    for (size_t cr; (cr = pending.find('\r')) != std::string::npos;) {
      Check(cr <= kLongestLine);
      pending.erase(0, cr + 1);
    }
    Check(pending.size() <= kLongestLine);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* f = new Fixture;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string settings = "\x03";
  settings += flags & 1 ? "MONITOR ON\r" : "MONITOR OFF\r";
  settings += flags & 2 ? "MRPT ON\r" : "MRPT OFF\r";
  settings += flags & 4 ? "HEADERLN ON\r" : "HEADERLN OFF\r";
  settings += flags & 8 ? "MSTAMP ON\r" : "MSTAMP OFF\r";
  settings += flags & 16 ? "AUTOLF ON\r" : "AUTOLF OFF\r";
  settings += "conv\r";
  f->port->Write(settings);
  std::string pending;
  Drain(*f, pending);
  f->device->TakeWritten();

  std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
  if (flags & 32) {
    // The station sends a line of the input's first bytes: what goes to the device must be
    // one data frame whose UI frame carries that line.
    std::string line = stream.substr(0, 100);
    // Without the characters the interpreter takes as editing or commands, and without a
    // port switch ("~a", "|a") in front.
    for (auto& c : line)
      if (c == '\r' || c == '\n' || c == 3 || c == 8 || c == 127 || c == 22 || c == 24 || c == 0) c = '.';
    if (!line.empty() && (line[0] == '~' || line[0] == '|')) line[0] = '.';
    f->port->Write(line + "\r");
    std::string sent = f->device->TakeWritten();
    link::KissDecoder d;
    int frames = 0;
    for (unsigned char b : sent) {
      if (!d.Push(b)) continue;
      ++frames;
      link::Frame back;
      Check(d.command() == link::KissCommand::Data && d.port() == 0);
      Check(link::DecodeUi(d.payload(), back) == link::Ax25Kind::Ui);
      Check(back.source == "KB1ABC-9" && back.dest == "ZOVA" && back.path.size() == 2 && back.info == line);
    }
    Check(d.bad() == 0 && frames == (line.empty() ? 0 : 1));
  }
  // In pieces, as they arrive from the device.
  const size_t piece = 1 + (flags >> 6) * 300;
  for (size_t at = 0; at < stream.size(); at += piece) {
    f->device->Feed(stream.substr(at, piece));
    Drain(*f, pending);
  }
  f->clock.Advance(1);
  return 0;
}
