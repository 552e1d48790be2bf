// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_run.hpp"

#include <algorithm>
#include <cmath>

namespace tarbelo::web {

namespace {

constexpr std::size_t kMaxResumes =
    WebConsole::kKeyCapacity + 1;  // the key buffer, and the first call

// A century: any later time the page passes counts as this.
constexpr double kLongestRunMs = 100.0 * 366 * 24 * 3600 * 1000;

std::chrono::nanoseconds SinceStart(double now_ms, double start_ms) {
  const double elapsed_ms = std::clamp(now_ms - start_ms, 0.0, kLongestRunMs);
  return std::chrono::nanoseconds(static_cast<std::int64_t>(elapsed_ms * 1e6));
}

}  // namespace

WebRun::WebRun(const engine::Script& script) : script_(script) {
  engine_.SetObserver(this);
}

void WebRun::Start(double now_ms) {
  start_ms_ = std::isfinite(now_ms) ? now_ms : 0;
  latest_ms_ = start_ms_;
  Resume(start_ms_);
}

void WebRun::Resume(double now_ms) {
  // The page's clock is trusted only to go forwards: an earlier time, or one that is no number,
  // leaves the run's clock where it was.
  if (now_ms > latest_ms_) latest_ms_ = now_ms;
  console_.SetNow(SinceStart(latest_ms_, start_ms_));
  console_.ReleaseNextKey();
  if (waiting_ == WaitKind::End) return;
  // Events that came together reach the run one at a time; it goes on until it has them all.
  // Each call takes an event, so the bound is never reached but keeps the loop finite.
  screen::Wait wait = engine_.Resume();
  for (std::size_t call = 0;
       call < kMaxResumes && wait.kind != screen::Wait::Kind::End && console_.HasKeyEvents();
       ++call) {
    console_.ReleaseNextKey();
    wait = engine_.Resume();
  }
  switch (wait.kind) {
    case screen::Wait::Kind::KeyEvent:
      waiting_ = WaitKind::Key;
      break;
    case screen::Wait::Kind::Time:
      waiting_ = WaitKind::Time;
      // Rounded up: a timer that fires at the deadline finds the time come.
      deadline_ms_ = start_ms_ + std::ceil(static_cast<double>(wait.deadline.count()) / 1e6);
      break;
    case screen::Wait::Kind::StdinByte:
      waiting_ = WaitKind::Stdin;
      break;
    case screen::Wait::Kind::End:
      waiting_ = WaitKind::End;
      exit_status_ = wait.exit_status;
      break;
  }
}

}  // namespace tarbelo::web
