// The KISS port: the TNC-2 interpreter in front, KISS and AX.25 towards the device.
#include "link/kissport.h"

#include <algorithm>

#include "link/ax25.h"
#include "platform/error.h"

namespace zova::link {

namespace {

// The longest monitored line one frame can make: the header (source, destination and 8
// digipeaters of "CALL-NN" with their commas, ">" and "*"), an MSTAMP time stamp, the
// colon, a HEADERLN line end, the information field and its CR, each CR with the line feed
// AUTOLF adds.
constexpr size_t kMaxHeader = 2 * 9 + 1 + kAx25MaxDigis * 10 + 1;
constexpr size_t kMaxStamp = 24;
constexpr size_t kMaxLine = kMaxHeader + kMaxStamp + 1 + 2 + kAx25MaxInfo + 2;
// The device's own buffer: KISS bytes wait there while the station is busy (a map redraw),
// many frames' worth at the speeds of packet radio.
constexpr size_t kDeviceBuffer = 65536;
constexpr int kChunk = 4096;  // device bytes taken in at a time

constexpr const char* kParameterNames[4] = {"TXDELAY", "PERSIST", "SLOTTIME", "FULLDUP"};
constexpr KissCommand kParameterCommands[4] = {KissCommand::TxDelay, KissCommand::Persistence,
                                               KissCommand::SlotTime, KissCommand::FullDuplex};

}  // namespace

KissPort::KissPort(std::unique_ptr<platform::ComPort> device, platform::Clock& clock, int kissPort)
    : device_(std::move(device)), clock_(clock), port_(kissPort & 0x0F) {}

std::time_t KissPort::Now() {
  platform::CivilTime t = clock_.Now();
  std::int64_t days = platform::DaysFromCivil(t.year, t.month, t.day);
  std::int64_t local = days * 86400 + t.hour * 3600 + t.minute * 60 + static_cast<std::int64_t>(t.second);
  return static_cast<std::time_t>(local - std::int64_t{clock_.UtcOffsetMinutes()} * 60);
}

int KissPort::Open(const std::string& path, int baud, size_t bufferBytes) {
  capacity_ = std::max(bufferBytes > 0 ? bufferBytes : size_t{2048}, 2 * kMaxLine);
  text_.clear();
  overflow_ = false;
  chunk_.clear();
  chunkAt_ = 0;
  untilGap_ = -1;
  decoder_.Resync();
  int e = device_->Open(path, baud, kDeviceBuffer);
  if (e != 0) return e;
  ++opens_;
  try {
    Service();
  } catch (const platform::IoError&) {
    // A device that fails at once is reported when the station next uses it.
  }
  return 0;
}

void KissPort::Close() {
  device_->Close();
  text_.clear();
  chunk_.clear();
  chunkAt_ = 0;
  untilGap_ = -1;
  decoder_.Resync();
}

KissStats KissPort::stats() const {
  KissStats s = stats_;
  s.bad += decoder_.bad();
  return s;
}

void KissPort::Print(const std::string& text) {
  // Beyond the buffer the rest is lost and the overflow reported, as a serial driver does.
  size_t room = capacity_ > text_.size() ? capacity_ - text_.size() : 0;
  if (text.size() > room) overflow_ = true;
  text_.append(text, 0, std::min(room, text.size()));
}

void KissPort::Transmit(const std::vector<Frame>& frames) {
  for (const auto& f : frames) device_->Write(KissFrame(port_, KissCommand::Data, EncodeUi(f)));
}

void KissPort::SyncParameters(bool all) {
  // A device that has never come up gets every parameter when it does.
  if (!all && connections_ == 0) return;
  for (int i = 0; i < 4; ++i) {
    std::string v = tnc_.Setting(kParameterNames[i]);
    int value = i == 3 ? (v == "ON" ? 1 : 0) : std::atoi(v.c_str());
    if (!all && value == sent_[i]) continue;
    sent_[i] = value;
    device_->Write(KissParameter(port_, kParameterCommands[i], value));
  }
}

void KissPort::Service() {
  if (!device_->IsOpen()) return;
  unsigned c = device_->Connections();
  if (c != connections_) {
    // A device that has just come up (again) may have lost its settings: all of them.
    connections_ = c;
    SyncParameters(true);
  }
  std::time_t now = Now();
  if (auto due = tnc_.NextTimer(); due && *due <= now) {
    Output out = tnc_.Tick(now);
    Print(out.toStation);
    Transmit(out.transmit);
  }
}

void KissPort::NoteGap(int code) {
  // The device's stream has lost bytes after those it still holds (the excess of a full
  // buffer, or what a lost connection never delivered): the frame that spans the gap is
  // dropped when the decoder gets there.
  long before = static_cast<long>(chunk_.size() - chunkAt_);
  if (code == platform::kErrCommOverflow) {
    before += static_cast<long>(kDeviceBuffer);
  } else if (device_->Fd() >= 0) {
    return;  // the device is still there (a write that timed out): its stream is whole
  } else {
    try {
      before += device_->Waiting();
    } catch (const platform::IoError&) {
      // Nothing more to learn: the gap is taken to be here.
    }
  }
  if (before == 0) {
    decoder_.Resync();
    return;
  }
  if (untilGap_ < 0 || before < untilGap_) untilGap_ = before;
}

bool KissPort::Full() const { return capacity_ - std::min(capacity_, text_.size()) < kMaxLine; }

int KissPort::Waiting() {
  if (!device_->IsOpen()) return static_cast<int>(text_.size());
  int raw = 0;
  try {
    Service();
    raw = device_->Waiting();
  } catch (const platform::IoError& e) {
    NoteGap(e.code());
    throw;
  }
  Decode(raw);
  if (overflow_) {
    overflow_ = false;
    throw platform::IoError(platform::kErrCommOverflow, "receive buffer overflow on " + Path());
  }
  return static_cast<int>(text_.size());
}

void KissPort::Decode(int raw) {
  std::time_t now = -1;  // read once for all the frames of this call
  for (;;) {
    if (chunkAt_ == chunk_.size()) {
      if (raw <= 0) break;
      chunk_ = device_->Read(std::min(raw, kChunk));
      chunkAt_ = 0;
      raw -= static_cast<int>(chunk_.size());
      if (chunk_.empty()) break;
    }
    // A heard line waits in the device's buffer until the station has read enough; the
    // decoder stops after each frame, so one line at most is added per step.
    if (capacity_ - std::min(capacity_, text_.size()) < kMaxLine) break;
    size_t avail = chunk_.size() - chunkAt_;
    if (untilGap_ > 0) avail = std::min(avail, static_cast<size_t>(untilGap_));
    bool complete = false;
    size_t used = decoder_.Feed(std::string_view(chunk_).substr(chunkAt_, avail), complete);
    chunkAt_ += used;
    if (complete) {
      if (now < 0) now = Now();
      Take(now);
    }
    if (untilGap_ > 0 && (untilGap_ -= static_cast<long>(used)) == 0) {
      untilGap_ = -1;
      decoder_.Resync();
    }
  }
}

void KissPort::Take(std::time_t now) {
  const auto command = decoder_.command();
  if (command > KissCommand::SetHardware) {
    ++stats_.bad;  // no command of KISS: noise that happened to sit between FENDs
    return;
  }
  if (decoder_.port() != port_ || command != KissCommand::Data) {
    ++stats_.other;  // another radio port of the TNC, or a parameter it reports back
    return;
  }
  switch (DecodeUi(decoder_.payload(), heard_)) {
    case Ax25Kind::Bad:
      ++stats_.bad;
      return;
    case Ax25Kind::Other:
      ++stats_.other;
      return;
    case Ax25Kind::Ui:
      break;
  }
  // The information field ends at its first CR or LF. A text TNC prints what follows as a
  // line of its own, which would let any sender put words in another station's mouth.
  auto& info = heard_.info;
  for (size_t i = 0; i < info.size(); ++i)
    if (info[i] == '\r' || info[i] == '\n') {
      info.resize(i);
      break;
    }
  ++stats_.monitored;
  Output out = tnc_.Heard(heard_, now);
  Print(out.toStation);
}

std::string KissPort::Read(int n) {
  if (n <= 0) return {};
  size_t count = std::min(static_cast<size_t>(n), text_.size());
  std::string out = text_.substr(0, count);
  text_.erase(0, count);
  return out;
}

void KissPort::Write(std::string_view text) {
  Output out = tnc_.Input(text, Now());
  Print(out.toStation);
  try {
    Transmit(out.transmit);
    SyncParameters(false);
  } catch (const platform::IoError& e) {
    NoteGap(e.code());
    throw;
  }
}

std::optional<KissStats> KissStatsOf(const platform::ComPort& port) {
  if (auto* kiss = dynamic_cast<const KissPort*>(&port)) return kiss->stats();
  return std::nullopt;
}

}  // namespace zova::link
