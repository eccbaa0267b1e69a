// The SDL speaker on the dummy audio driver and with no usable driver at all: every tone,
// however odd, is queued in the background and recorded.
#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/speaker.h"
#include "scoped_env.h"

namespace zova::platform {
namespace {

using test::ScopedEnv;

// Tones the SDL speaker must survive: ordinary ones, rests, a stop, lengths far beyond any
// buffer, lengths and pitches that are no numbers, and pitches beyond hearing.
const std::vector<Tone> kHardTones = {
    {800, 3},
    {0, 2},
    {20, 1},
    {1e9, 3},
    {-5, 3},
    {1500, 1e12},
    {1200, std::numeric_limits<double>::infinity()},
    {1000, std::numeric_limits<double>::quiet_NaN()},
    {std::numeric_limits<double>::quiet_NaN(), 1},
    {400, -4},
    {600, 0},
    {700, 0.5},
};

void SoundHardTonesAndCheck(Speaker& speaker, const char* what) {
  auto start = std::chrono::steady_clock::now();
  for (const Tone& t : kHardTones) speaker.Sound(t.frequency, t.ticks);
  speaker.Play("MB T255 L64 CDEFGAB");
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Every tone plays in the background: queuing many seconds of sound returns at once.
  EXPECT_LT(seconds, 5.0) << what;
  const auto& played = speaker.Played();
  ASSERT_EQ(played.size(), kHardTones.size() + ParseMusic("MB T255 L64 CDEFGAB").size()) << what;
  for (size_t i = 0; i < kHardTones.size(); ++i) {
    const Tone& want = kHardTones[i];
    const Tone& got = played[i];
    EXPECT_TRUE(std::isnan(want.frequency) ? std::isnan(got.frequency)
                                           : got.frequency == want.frequency)
        << what << " tone " << i;
    EXPECT_TRUE(std::isnan(want.ticks) ? std::isnan(got.ticks) : got.ticks == want.ticks)
        << what << " tone " << i;
  }
}

TEST(SdlSpeaker, SoundsOnTheDummyDriverAndStillRecords) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  {
    std::unique_ptr<Speaker> speaker = MakeSdlSpeaker();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // the device opens on first use
    SoundHardTonesAndCheck(*speaker, "dummy");
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // closed and released with the speaker
}

TEST(SdlSpeaker, WithoutADeviceStaysSilentAndStillRecords) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  ScopedEnv driver("SDL_AUDIODRIVER", "zova-no-such-audio-driver");
  {
    std::unique_ptr<Speaker> speaker = MakeSdlSpeaker();
    SoundHardTonesAndCheck(*speaker, "no device");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // gave up on audio, left nothing running
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace zova::platform
