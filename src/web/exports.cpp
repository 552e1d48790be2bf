// SPDX-License-Identifier: GPL-3.0-or-later
// The module's interface to the page. Every call is quick and returns; web/tarbelo.js calls them
// in this order: tarbelo_start, then tarbelo_key for each key event and tarbelo_resume when a key
// event came or the time waited for has come, reading the frame and the wait after each.

#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "content/issue.hpp"
#include "web/reader_place.hpp"
#include "web/web_run.hpp"

#define TARBELO_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace tarbelo::web {
namespace {

const engine::Script& Issue() {
  static const engine::Script script = content::BuildIssue();
  return script;
}

// One run at a time; a restart replaces it in place.
std::optional<WebRun>& Run() {
  static std::optional<WebRun> run;
  return run;
}

WebRun& Current() {
  if (!Run()) Run().emplace(Issue());
  return *Run();
}

std::string& Label() {
  static std::string label;
  return label;
}

}  // namespace
}  // namespace tarbelo::web

using tarbelo::web::Current;

TARBELO_EXPORT("tarbelo_start") void tarbelo_start(double now_ms) {
  auto& run = tarbelo::web::Run();
  run.reset();
  run.emplace(tarbelo::web::Issue());
  run->Start(now_ms);
}

TARBELO_EXPORT("tarbelo_key")
std::int32_t tarbelo_key(std::int32_t press, std::uint32_t scan, std::uint32_t character) {
  return Current().Console().PushKey(press != 0, scan, static_cast<std::uint8_t>(character)) ? 1
                                                                                             : 0;
}

TARBELO_EXPORT("tarbelo_resume") void tarbelo_resume(double now_ms) {
  Current().Resume(now_ms);
}

TARBELO_EXPORT("tarbelo_cells") const std::uint16_t* tarbelo_cells() {
  return Current().Console().CurrentFrame().cells.data();
}

// Row in bits 0-7, column in bits 8-15, bit 16 set when the cursor is shown.
TARBELO_EXPORT("tarbelo_cursor") std::uint32_t tarbelo_cursor() {
  const auto& frame = Current().Console().CurrentFrame();
  return static_cast<std::uint32_t>(frame.cursor_row) |
         static_cast<std::uint32_t>(frame.cursor_column) << 8 |
         (frame.cursor_visible ? 1u << 16 : 0u);
}

TARBELO_EXPORT("tarbelo_frame_serial") std::uint32_t tarbelo_frame_serial() {
  return Current().Console().CurrentFrame().serial;
}

TARBELO_EXPORT("tarbelo_wait_kind") std::int32_t tarbelo_wait_kind() {
  return static_cast<std::int32_t>(Current().Waiting());
}

// In the page's milliseconds, for a wait of kind time.
TARBELO_EXPORT("tarbelo_wait_deadline") double tarbelo_wait_deadline() {
  return Current().DeadlineMs();
}

TARBELO_EXPORT("tarbelo_ended") std::int32_t tarbelo_ended() {
  return Current().Waiting() == tarbelo::web::WaitKind::End ? 1 : 0;
}

TARBELO_EXPORT("tarbelo_exit_status") std::int32_t tarbelo_exit_status() {
  return Current().ExitStatus();
}

TARBELO_EXPORT("tarbelo_printer") const std::uint8_t* tarbelo_printer() {
  return Current().Console().PrinterBytes();
}

TARBELO_EXPORT("tarbelo_printer_length") std::uint32_t tarbelo_printer_length() {
  return static_cast<std::uint32_t>(Current().Console().PrinterLength());
}

TARBELO_EXPORT("tarbelo_printer_clear") void tarbelo_printer_clear() {
  Current().Console().ClearPrinter();
}

TARBELO_EXPORT("tarbelo_screen") std::int32_t tarbelo_screen() {
  return Current().CurrentScreen();
}

TARBELO_EXPORT("tarbelo_screens_entered") std::uint32_t tarbelo_screens_entered() {
  return Current().ScreensEntered();
}

// The label of the current screen, UTF-8, valid until the next call of tarbelo_label.
TARBELO_EXPORT("tarbelo_label") const char* tarbelo_label() {
  tarbelo::web::Label() = tarbelo::web::PlaceLabel(Current().CurrentScreen());
  return tarbelo::web::Label().c_str();
}

TARBELO_EXPORT("tarbelo_label_length") std::uint32_t tarbelo_label_length() {
  return static_cast<std::uint32_t>(tarbelo::web::Label().size());
}

TARBELO_EXPORT("tarbelo_keys") std::uint32_t tarbelo_keys() {
  auto& run = Current();
  return tarbelo::web::OfferedKeys(
      tarbelo::web::Issue()[static_cast<std::size_t>(run.CurrentScreen())], run.Traps());
}
