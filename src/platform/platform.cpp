// The platform aggregate: key buffer, control script, and the one place the program sleeps.
#include "platform/platform.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <vector>

#include "platform/error.h"
#include "platform/keys.h"
#include "platform/script.h"

namespace zova::platform {

namespace {

volatile std::sig_atomic_t gEndSignal = 0;

void OnEndSignal(int) { gEndSignal = 1; }

}  // namespace

void CatchEndSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a poll in progress returns at once
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

Platform::Platform(std::unique_ptr<Clock> clock, std::unique_ptr<Speaker> speaker,
                   std::filesystem::path stationDir, std::unique_ptr<Display> display)
    : Platform(std::move(clock), std::move(speaker), std::make_unique<DiskDir>(std::move(stationDir)),
               std::move(display)) {}

Platform::Platform(std::unique_ptr<Clock> clock, std::unique_ptr<Speaker> speaker,
                   std::unique_ptr<StationDir> stationDir, std::unique_ptr<Display> display)
    : clock_(std::move(clock)),
      speaker_(std::move(speaker)),
      dir_(std::move(stationDir)),
      display_(std::move(display)) {
  for (int n = 1; n <= 4; ++n) com_[n] = MakeTermiosPort();
  com_[0] = MakeTermiosPort();  // unused slot, never opened
}

Platform::~Platform() = default;

void Platform::SetScript(std::unique_ptr<Script> script) { script_ = std::move(script); }

void Platform::UseForTnc(int n) {
  if (!tncLink_ || n < 1 || n > 4 || n == tncSlot_) return;
  if (tncSlot_) {
    com_[tncSlot_]->Close();
    com_[tncSlot_] = MakeTermiosPort();
  }
  com_[n] = tncLink_(std::move(com_[n]));
  tncSlot_ = n;
}

int Platform::ComWaiting(int n) {
  if (deferred_[n]) {
    IoError e = *deferred_[n];
    deferred_[n].reset();
    throw e;
  }
  return com_[n]->Waiting();
}

void Platform::Service(bool idle) {
  display_->Pump(keys_, mouse_);
  if (display_->CloseRequested()) {
    display_->CloseHandled();
    // The first close asks the operator, as the quit key does (the window-close key);
    // closing again while that question or any other prompt is up ends the program now,
    // and what was heard is saved on the way out.
    if (++closes_ > 1) throw EndRequested{true};
    keys_.push_back(keys::Ext(keys::kWindowClose));
  }
  if (gEndSignal) throw EndRequested{false, true};
  if (script_) {
    script_->Step(*this, idle && keys_.empty());
    if (script_->QuitSaid() || (script_->Finished() && display_->Headless() && keys_.empty()))
      throw EndRequested{};
  }
}

std::string Platform::InKey() {
  Service(false);
  if (keys_.empty()) {
    display_->Present(screen);
    Service(true);
  }
  if (keys_.empty()) return "";
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

bool Platform::KeyWaiting() { return !keys_.empty(); }

void Platform::Present() { display_->Present(screen); }

void Platform::Wait(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  Service(false);
  display_->Present(screen);
  if (clock_->IsFake()) {
    clock_->Advance(seconds);
    return;
  }
  if (!keys_.empty() || seconds == 0) return;

  std::vector<pollfd> fds;
  std::vector<int> portOf;
  for (int n = 1; n <= 4; ++n) {
    if (com_[n]->IsOpen() && com_[n]->Fd() >= 0) {
      fds.push_back({com_[n]->Fd(), POLLIN, 0});
      portOf.push_back(n);
    }
  }
  int eventFd = display_->EventFd();
  if (eventFd >= 0) fds.push_back({eventFd, POLLIN, 0});
  if (script_ && script_->Fd() >= 0 && !script_->Finished()) fds.push_back({script_->Fd(), POLLIN, 0});

  double timeout = seconds;
  if (script_) timeout = std::min(timeout, std::max(0.001, script_->SecondsToNext()));
  // A window whose events cannot be waited on is looked at 50 times a second.
  if (!display_->Headless() && eventFd < 0) timeout = std::min(timeout, 0.02);
  // A change the display held back for its frame limit is shown while the wait goes on.
  int r = 0;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);;) {
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    const double slice = std::min(std::max(left, 0.0), display_->NextFrameIn());
    r = poll(fds.data(), fds.size(), static_cast<int>(std::ceil(slice * 1000)));
    if (r != 0 || slice >= left) break;
    display_->Present(screen);
  }
  if (r > 0) {
    // Take serial input into the port buffers now, so the same bytes do not wake us again.
    for (size_t i = 0; i < portOf.size(); ++i) {
      if (fds[i].revents == 0) continue;
      int n = portOf[i];
      try {
        com_[n]->Waiting();
      } catch (const IoError& e) {
        if (!deferred_[n]) deferred_[n] = e;
      }
    }
  }
  Service(false);
}

}  // namespace zova::platform
