// The text and KISS engines of tncsim.
#include "engine.h"

#include <cctype>

#include "link/ax25.h"
#include "link/kiss.h"

namespace tncsim {

namespace lk = zova::link;

namespace {

// Passes every call on to one lk::Tnc, which holds all state between calls. The wrapper lets
// callers drive it through the same Engine interface as the KISS engine.
class TextEngine : public Engine {
 public:
  TextEngine(const std::string& mycall, bool amtor) : tnc_(mycall) {
    if (amtor) tnc_.EnterAmtor();
  }
  lk::Output Input(std::string_view bytes, std::time_t now) override { return tnc_.Input(bytes, now); }
  lk::Output Heard(const lk::Frame& f, std::time_t now) override { return tnc_.Heard(f, now); }
  lk::Output Print(std::string_view text) override { return tnc_.Print(text); }
  lk::Output Tick(std::time_t now) override { return tnc_.Tick(now); }
  std::optional<std::time_t> NextTimer() const override { return tnc_.NextTimer(); }

 private:
  lk::Tnc tnc_;
};

// Speaks KISS frames instead of text. The decoder is the only state kept between calls, so a frame
// may arrive split over several Input calls; the clock is ignored and no timer is ever pending.
class KissEngine : public Engine {
 public:
  lk::Output Input(std::string_view bytes, std::time_t) override {
    lk::Output out;
    for (char c : bytes) {
      // Push reports only completed frames, so a rejected one is noticed by the counter changing
      // across a single byte. That keeps log lines in the order of the input.
      long bad = decoder_.bad();
      bool complete = decoder_.Push(static_cast<unsigned char>(c));
      if (decoder_.bad() != bad) Log(out, "bad frame");
      // The frame is handled before the next byte goes in, because TakeFrame reads port, command
      // and payload from the decoder itself.
      if (complete) TakeFrame(out);
    }
    return out;
  }
  lk::Output Heard(const lk::Frame& f, std::time_t) override {
    lk::Output out;
    out.toStation = lk::KissFrame(0, lk::KissCommand::Data, lk::EncodeUi(f));
    return out;
  }
  lk::Output Print(std::string_view text) override {
    lk::Output out;
    // The raw form is tried first and its bytes go out with no framing added, so a script can send
    // any byte sequence. Text that fits neither form gives an empty output.
    if (auto raw = RawKissLine(text)) out.toStation = *raw;
    else if (auto f = lk::DecodeFrame(text)) out.toStation = lk::KissFrame(0, lk::KissCommand::Data, lk::EncodeUi(*f));
    return out;
  }
  lk::Output Tick(std::time_t) override { return {}; }
  std::optional<std::time_t> NextTimer() const override { return std::nullopt; }

 private:
  static void Log(lk::Output& out, std::string text) { out.events.push_back({lk::Event::Kind::Kiss, std::move(text)}); }

  void TakeFrame(lk::Output& out) {
    // Only port 0 is served; a frame for another port is logged, whatever its command, and goes no
    // further.
    if (decoder_.port() != 0) return Log(out, "port " + std::to_string(decoder_.port()));
    lk::KissCommand cmd = decoder_.command();
    std::string_view payload = decoder_.payload();
    if (cmd != lk::KissCommand::Data) {
      static const char* const kNames[] = {"DATA", "TXDELAY", "PERSIST", "SLOTTIME", "TXTAIL", "FULLDUP", "SETHW"};
      int c = static_cast<int>(cmd);
      // Command 6 is still named from the table, while 7 becomes "COMMAND 7".
      std::string name = c < 7 ? kNames[c] : "COMMAND " + std::to_string(c);
      return Log(out, name + " " + std::to_string(static_cast<unsigned char>(payload[0])));
    }
    lk::Frame f;
    switch (lk::DecodeUi(payload, f)) {
      case lk::Ax25Kind::Bad:
        return Log(out, "bad frame");
      case lk::Ax25Kind::Other:
        return Log(out, "not UI");
      case lk::Ax25Kind::Ui:
        break;
    }
    // The event text is built before f is moved into transmit, which would leave its fields
    // unusable.
    out.events.push_back({lk::Event::Kind::Converse, lk::FormatHeader(f) + ":" + f.info});
    out.transmit.push_back(std::move(f));
  }

  lk::KissDecoder decoder_;
};

}  // namespace

std::unique_ptr<Engine> MakeTextEngine(const std::string& mycall, bool amtor) {
  return std::make_unique<TextEngine>(mycall, amtor);
}

std::unique_ptr<Engine> MakeKissEngine() { return std::make_unique<KissEngine>(); }

// Turns "kiss:C0 00 C0" into three bytes. A bare "kiss:" gives an empty string, not nullopt, so
// Print does not go on to try it as a frame.
std::optional<std::string> RawKissLine(std::string_view text) {
  constexpr std::string_view kPrefix = "kiss:";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  std::string bytes;
  // Holds the first digit of a pair, or -1 between pairs. Blanks are skipped without resetting it,
  // so "C 0" also reads as one byte.
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Letters count from 10 in either case: 'C' gives 12, and with '0' after it 12 x 16 + 0 = 192.
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      bytes += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  // A digit left without its partner rejects the whole line, as in "kiss:C0 1".
  if (high >= 0) return std::nullopt;
  return bytes;
}

}  // namespace tncsim
