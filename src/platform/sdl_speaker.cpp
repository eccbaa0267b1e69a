// The SDL speaker: square-wave tones queued on an SDL audio device, recorded as every
// speaker records them. Part of the SDL backend (zova_sdl), with the window.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/speaker.h"

namespace zova::platform {

namespace {

constexpr double kTicksPerSecond = 18.2;

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a screenful of complaints when the machine has no sound card (SDL asks it when
// no sound server answers). The speaker is then silent, which is no error: ALSA's error
// handler is made one that says nothing, in the library SDL loads itself (loaded here first,
// and kept).
void QuietAlsa() {
  static void* alsa = [] {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return lib;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SayNothing);
    return lib;
  }();
  (void)alsa;
}
constexpr double kLowestAudible = 37;  // the speaker's lowest tone; below it is a rest

// Square-wave tones queued on an SDL audio device opened on first use.
class SdlSpeaker : public Speaker {
 public:
  ~SdlSpeaker() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (state_ == State::kReady) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Sound(double frequency, double ticks) override {
    Speaker::Sound(frequency, ticks);
    if (!Ready()) return;
    if (!(ticks > 0)) {  // a zero-length tone silences what is playing
      SDL_ClearQueuedAudio(device_);
      return;
    }
    // Never let a flood of tones pile up more than half a minute of sound, and never make
    // one tone longer than that (a huge or endless length would need a buffer as large).
    const double maxSamples = kMaxQueuedSeconds * rate_;
    if (SDL_GetQueuedAudioSize(device_) / sizeof(int16_t) > maxSamples) return;
    size_t count = static_cast<size_t>(std::min(ticks / kTicksPerSecond * rate_, maxSamples));
    samples_.assign(count, 0);
    if (frequency >= kLowestAudible && frequency < rate_ / 2.0) {
      const double halfPeriod = rate_ / (2.0 * frequency);
      for (size_t i = 0; i < count; ++i) {
        bool high = static_cast<int64_t>(std::floor((i + phase_) / halfPeriod)) % 2 == 0;
        samples_[i] = high ? kVolume : -kVolume;
      }
      phase_ = std::fmod(phase_ + static_cast<double>(count), 2 * halfPeriod);
    }
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(count * sizeof(int16_t)));
  }

 private:
  enum class State { kUntried, kReady, kSilent };
  static constexpr int16_t kVolume = 3000;  // about a tenth of full scale
  static constexpr double kMaxQueuedSeconds = 30;

  bool Ready() {
    if (state_ == State::kUntried) state_ = Start() ? State::kReady : State::kSilent;
    return state_ == State::kReady;
  }

  bool Start() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  State state_ = State::kUntried;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 22050;
  double phase_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace

std::unique_ptr<Speaker> MakeSdlSpeaker() { return std::make_unique<SdlSpeaker>(); }

}  // namespace zova::platform
