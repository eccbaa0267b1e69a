// The speaker: the recording base speaker and the music-string translator (the BASIC PLAY
// language). The SDL speaker that sounds the tones is in sdl_speaker.cpp.
#include "platform/speaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace zova::platform {

namespace {

constexpr double kTicksPerSecond = 18.2;

// Reads a decimal number at text[pos]; -1 when there is none.
int ReadNumber(std::string_view text, size_t& pos) {
  // Blanks may stand between a command and its number ("O 4", "L 8").
  size_t p = pos;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return -1;
  long value = 0;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
    if (value < 100000) value = value * 10 + (text[p] - '0');
    ++p;
  }
  pos = p;
  return static_cast<int>(value);
}

// Each dot after a note or rest makes it half as long again.
double ReadDots(std::string_view text, size_t& pos) {
  double factor = 1;
  while (pos < text.size() && text[pos] == '.') {
    factor *= 1.5;
    ++pos;
  }
  return factor;
}

}  // namespace

void Speaker::Sound(double frequency, double ticks) {
  if (played_.size() >= 2 * kKeptTones) played_.erase(played_.begin(), played_.end() - kKeptTones);
  played_.push_back({frequency, ticks});
}

void Speaker::Play(std::string_view music) {
  for (const Tone& t : ParseMusic(music)) Sound(t.frequency, t.ticks);
}

std::vector<Tone> ParseMusic(std::string_view music) {
  std::vector<Tone> tones;
  int tempo = 120;   // quarter notes a minute
  int length = 4;    // 1 whole, 4 quarter, ... 64
  int octave = 4;    // 0..6; octave 3 starts at middle C
  double sounding = 7.0 / 8.0;  // share of a note's length that sounds (MN)

  // Note number 1..84 (1 = C of octave 0); 0 is a rest.
  auto emit = [&](int note, int len, double dots) {
    double ticks = 240.0 / (tempo * len) * dots * kTicksPerSecond;
    if (note <= 0) {
      tones.push_back({0, ticks});
      return;
    }
    double frequency = 440.0 * std::pow(2.0, (note - 46) / 12.0);
    tones.push_back({frequency, ticks * sounding});
    if (sounding < 1) tones.push_back({0, ticks * (1 - sounding)});
  };

  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  size_t pos = 0;
  while (pos < music.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos++])));
    if (c >= 'A' && c <= 'G') {
      int semitone = kSemitone[c - 'A'];
      if (pos < music.size() && (music[pos] == '#' || music[pos] == '+')) {
        ++semitone;
        ++pos;
      } else if (pos < music.size() && music[pos] == '-') {
        --semitone;
        ++pos;
      }
      int len = ReadNumber(music, pos);
      if (len < 1 || len > 64) len = length;
      double dots = ReadDots(music, pos);
      int note = octave * 12 + semitone + 1;
      emit(std::clamp(note, 1, 84), len, dots);
    } else if (c == 'N') {
      int note = ReadNumber(music, pos);
      double dots = ReadDots(music, pos);
      if (note >= 0 && note <= 84) emit(note, length, dots);
    } else if (c == 'P') {
      int len = ReadNumber(music, pos);
      if (len < 1 || len > 64) len = length;
      emit(0, len, ReadDots(music, pos));
    } else if (c == 'O') {
      int n = ReadNumber(music, pos);
      if (n >= 0 && n <= 6) octave = n;
    } else if (c == '>') {
      octave = std::min(octave + 1, 6);
    } else if (c == '<') {
      octave = std::max(octave - 1, 0);
    } else if (c == 'L') {
      int n = ReadNumber(music, pos);
      if (n >= 1 && n <= 64) length = n;
    } else if (c == 'T') {
      int n = ReadNumber(music, pos);
      if (n >= 32 && n <= 255) tempo = n;
    } else if (c == 'M') {
      char m = pos < music.size()
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(music[pos])))
                   : '\0';
      if (m == 'N' || m == 'L' || m == 'S' || m == 'B' || m == 'F') ++pos;
      if (m == 'N') sounding = 7.0 / 8.0;
      if (m == 'L') sounding = 1.0;
      if (m == 'S') sounding = 3.0 / 4.0;
      // MB and MF choose background or foreground playing: every tone plays in the
      // background here, so they change nothing.
    }
    // Anything else (blanks, separators, stray digits) is skipped.
  }
  return tones;
}

}  // namespace zova::platform
