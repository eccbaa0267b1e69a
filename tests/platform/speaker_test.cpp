// The speaker: tones recorded as they are sounded, and the music-string translator. The SDL
// speaker has tests of its own (sdl_speaker_test.cpp).
#include "platform/speaker.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "scoped_env.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zova::platform {
namespace {


// Pitches of the equal-tempered scale, named as musicians do (A4 = 440 Hz concert pitch is
// the music string's O3 A: octave 3 starts at middle C).
constexpr double kC2 = 130.813, kB2 = 246.942, kC3 = 261.626, kCs3 = 277.183, kE3 = 329.628,
                 kF3 = 349.228, kG3 = 391.995, kA3 = 440.0, kB3 = 493.883, kC4 = 523.251,
                 kA4 = 880.0, kB6 = 3951.07, kC0 = 32.703, kB5 = 1975.53;
// A quarter note at tempo 120 lasts half a second: 9.1 ticks of 18.2 a second.
constexpr double kQuarter = 9.1;

void ExpectTones(const std::vector<Tone>& got, const std::vector<Tone>& want,
                 const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].frequency, want[i].frequency, 0.01) << what << " tone " << i;
    EXPECT_NEAR(got[i].ticks, want[i].ticks, 1e-6) << what << " tone " << i;
  }
}

TEST(Speaker, SoundAndPlayRecordTonesInOrder) {
  Speaker speaker;
  speaker.Sound(800, 3);
  speaker.Sound(400, 3);
  speaker.Sound(0, 0);
  ExpectTones(speaker.Played(), {{800, 3}, {400, 3}, {0, 0}}, "Sound");
  speaker.Play("ML O3 A P8");
  ExpectTones(speaker.Played(), {{800, 3}, {400, 3}, {0, 0}, {kA3, kQuarter}, {0, kQuarter / 2}},
              "Play");
  speaker.ClearPlayed();
  EXPECT_TRUE(speaker.Played().empty());
}

// A station that beeps for every new beacon for days keeps only its latest tones.
TEST(Speaker, KeepsTheLatestTonesOnly) {
  Speaker speaker;
  for (int i = 0; i < 100000; ++i) speaker.Sound(1000 + i, 3);
  const auto& played = speaker.Played();
  ASSERT_GE(played.size(), Speaker::kKeptTones);
  EXPECT_LE(played.size(), 2 * Speaker::kKeptTones);
  for (size_t k = 0; k < played.size(); ++k)
    ASSERT_EQ(played[k].frequency, 1000 + 100000 - double(played.size()) + double(k)) << "in order, the newest last";
}

TEST(Music, ParseTable) {
  struct Case {
    const char* music;
    std::vector<Tone> tones;
  };
  const double q = kQuarter;
  const Case cases[] = {
      // Notes in the default octave 4, and octave changes.
      {"ML C", {{kC4, q}}},
      {"ML A", {{kA4, q}}},
      {"ML O3 C E G A", {{kC3, q}, {kE3, q}, {kG3, q}, {kA3, q}}},
      {"ML O3 C > C < < C", {{kC3, q}, {kC4, q}, {kC2, q}}},
      {"ML O6 > B O5 B O0 < C", {{kB6, q}, {kB5, q}, {kC0, q}}},  // steps stop at 0 and 6
      {"ML O9 A O-1 A", {{kA4, q}, {kA4, q}}},                    // out of range: unchanged
      // Sharps (# or +) and flats (-), also across the octave's ends.
      {"ML O3 C# D- E+ F- B#", {{kCs3, q}, {kCs3, q}, {kF3, q}, {kE3, q}, {kC4, q}}},
      {"ML O3 C-", {{kB2, q}}},
      // Lengths: L for the notes after it, a number after a note for that note only.
      {"ML L8 C C4 C16 L2 C", {{kC4, q / 2}, {kC4, q}, {kC4, q / 4}, {kC4, q * 2}}},
      {"ML L1 C A64", {{kC4, q * 4}, {kA4, q / 16}}},
      {"ML L0 A L65 A A65 A0", {{kA4, q}, {kA4, q}, {kA4, q}, {kA4, q}}},  // refused lengths
      // Dots: each makes a note half as long again.
      {"ML C. C.. L8 C. C4.", {{kC4, q * 1.5}, {kC4, q * 2.25}, {kC4, q * 0.75}, {kC4, q * 1.5}}},
      // Tempo: quarter notes a minute, 32 to 255.
      {"ML T60 C T240 C T255 C", {{kC4, q * 2}, {kC4, q / 2}, {kC4, 240.0 / (255 * 4) * 18.2}}},
      {"ML T32 C", {{kC4, 240.0 / (32 * 4) * 18.2}}},
      {"ML T20 C T300 C", {{kC4, q}, {kC4, q}}},
      // Rests: P with a length, N0, and dots on them.
      {"ML P4 P8. N0 P L2 P", {{0, q}, {0, q * 0.75}, {0, q}, {0, q}, {0, q * 2}}},
      // Note numbers: 1 is C of octave 0, 37 middle C, 84 the top B; beyond is ignored.
      {"ML N1 N37 N84 N85 N", {{kC0, q}, {kC3, q}, {kB6, q}}},
      {"ML L8 N46.", {{kA3, q * 0.75}}},
      // Articulation: normal sounds 7/8 of the length, staccato 3/4, legato all of it.
      {"O3 A", {{kA3, q * 7 / 8}, {0, q / 8}}},
      {"MN O3 A", {{kA3, q * 7 / 8}, {0, q / 8}}},
      {"MS O3 A", {{kA3, q * 3 / 4}, {0, q / 4}}},
      {"MS ML O3 A", {{kA3, q}}},
      {"MN P4", {{0, q}}},  // a rest is silent all through
      // Foreground and background change nothing; "MB" alone plays nothing.
      {"MB", {}},
      {"MF MB ML A", {{kA4, q}}},
      {"", {}},
      // Lower case, blanks before numbers, and characters that mean nothing.
      {"ml o3 a l8 b", {{kA3, q}, {kB3, q / 2}}},
      {"ML O 3 A L 8 A", {{kA3, q}, {kA3, q / 2}}},
      {"ML O3 A,X;Z=9 ! A", {{kA3, q}, {kA3, q}}},
      {"ML O3A2B", {{kA3, q * 2}, {kB3, q}}},
  };
  for (const auto& c : cases) ExpectTones(ParseMusic(c.music), c.tones, c.music);
}

TEST(Music, PhraseLastsItsWrittenLength) {
  // Four quarter notes at T120 are two seconds however they are articulated.
  for (const char* music : {"T120 L4 CDEF", "MS T120 L4 CDEF", "ML CDEF", "T240 L2 C D E F"}) {
    double ticks = 0;
    for (const Tone& t : ParseMusic(music)) ticks += t.ticks;
    EXPECT_NEAR(ticks, 4 * kQuarter, 1e-9) << music;
    EXPECT_NEAR(ticks / 18.2, 2.0, 1e-9) << music;
  }
}

TEST(Music, GarbageNeverCrashes) {
  std::vector<std::string> inputs = {
      "L999999999999999999999 C",
      "T99999999999999999999999",
      "N99999999999999999999",
      "O", "L", "T", "N", "M", "P", "C#", "D-", "<", ">", ".",
      "C" + std::string(200, '.'),
      std::string(500, '<') + "C" + std::string(500, '>') + "C",
      std::string("A\0B\xff\x80", 5),
  };
  std::mt19937 rng(12345);
  const std::string alphabet = "ABCDEFGNPOLTM<>#+-.0123456789 ;,X\x01\xfe";
  for (int i = 0; i < 2000; ++i) {
    std::string s(rng() % 40, ' ');
    for (char& ch : s)
      ch = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    inputs.push_back(s);
  }
  for (const auto& s : inputs) {
    for (const Tone& t : ParseMusic(s)) {
      ASSERT_FALSE(std::isnan(t.ticks)) << s;
      ASSERT_GE(t.ticks, 0) << s;
      // A rest or a pitch on the 84-note scale.
      ASSERT_TRUE(t.frequency == 0 || (t.frequency > 32 && t.frequency < 3952)) << s;
    }
  }
}

}  // namespace
}  // namespace zova::platform
