// The PC speaker: tones of a frequency for a number of clock ticks (18.2 a second), and the
// background music string played at start-up. Tones go to SDL audio when a sound device is
// there and are silent otherwise; every tone is also recorded so tests can read what played.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zova::platform {

struct Tone {
  double frequency;  // Hz; 0 or below 37 is a rest
  double ticks;      // 18.2 ticks a second
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a tone; returns at once (the sound plays in the background).
  virtual void Sound(double frequency, double ticks);
  // Plays a BASIC-style music string ("MB T120 L8 O3 C D E ...") in the background.
  virtual void Play(std::string_view music);
  // The tones played lately, oldest first: at least the last kKeptTones (a station that
  // runs for days must not keep every beep it ever made).
  const std::vector<Tone>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  static constexpr size_t kKeptTones = 1024;

 protected:
  std::vector<Tone> played_;
};

// Translates a music string into tones (notes A-G with # + -, O octave, L length, T tempo,
// P/N rests and numbers, M* modes and the < > octave steps; unknown characters are skipped).
std::vector<Tone> ParseMusic(std::string_view music);

// A speaker that sounds through SDL audio when it can, otherwise stays silent (still recording).
std::unique_ptr<Speaker> MakeSdlSpeaker();

}  // namespace zova::platform
