// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_run.hpp"

#include <cmath>

namespace tarbelo::web {

namespace {

std::chrono::nanoseconds SinceStart(double now_ms, double start_ms) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>((now_ms - start_ms) * 1e6));
}

}  // namespace

WebRun::WebRun(const engine::Script& script) : script_(script) { engine_.SetObserver(this); }

void WebRun::Start(double now_ms) {
  start_ms_ = now_ms;
  Resume(now_ms);
}

void WebRun::Resume(double now_ms) {
  console_.SetNow(SinceStart(now_ms, start_ms_));
  if (waiting_ == WaitKind::End) return;
  engine_.Run();
  waiting_ = WaitKind::End;
}

}  // namespace tarbelo::web
