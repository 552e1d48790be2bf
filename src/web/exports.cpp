// SPDX-License-Identifier: GPL-3.0-or-later
// The module's interface to the page. Every call is quick and returns; web/tarbelo.js calls them
// in this order: tarbelo_start, then tarbelo_key for each key event and tarbelo_resume when a key
// event came or the time waited for has come, reading the frame and the wait after each.

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "content/issue.hpp"
#include "content/reading_text.hpp"
#include "web/issue_script.hpp"
#include "web/reader_place.hpp"
#include "web/web_run.hpp"

#define TARBELO_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace tarbelo::web {
namespace {

// One run at a time; a restart replaces it in place.
std::optional<WebRun>& Run() {
  static std::optional<WebRun> run;
  return run;
}

WebRun& Current() {
  if (!Run()) Run().emplace(IssueScript());
  return *Run();
}

// The last text handed out (a label, the offers): UTF-8, valid until the next text.
std::string& Text() {
  static std::string text;
  return text;
}

const char* HandOut(std::string text) {
  Text() = std::move(text);
  return Text().c_str();
}

}  // namespace
}  // namespace tarbelo::web

using tarbelo::web::Current;

TARBELO_EXPORT("tarbelo_start") void tarbelo_start(double now_ms) {
  auto& run = tarbelo::web::Run();
  run.reset();
  run.emplace(tarbelo::web::IssueScript());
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

// The pause (Ctrl+S) holds the run; false once it has ended.
TARBELO_EXPORT("tarbelo_paused") std::int32_t tarbelo_paused() {
  return Current().Paused() ? 1 : 0;
}

TARBELO_EXPORT("tarbelo_printer_echo") std::int32_t tarbelo_printer_echo() {
  return Current().PrinterEcho() ? 1 : 0;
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

// The texts below are UTF-8; each is valid until the next one, and tarbelo_text_length gives
// the length of the last.
TARBELO_EXPORT("tarbelo_text_length") std::uint32_t tarbelo_text_length() {
  return static_cast<std::uint32_t>(tarbelo::web::Text().size());
}

// The label of the current screen.
TARBELO_EXPORT("tarbelo_label") const char* tarbelo_label() {
  return tarbelo::web::HandOut(tarbelo::web::PlaceLabel(Current().CurrentScreen()));
}

// The keys the current screen offers with their meanings, "F1\tSeguir\n" a line.
TARBELO_EXPORT("tarbelo_offers") const char* tarbelo_offers() {
  auto& run = Current();
  const auto place = run.CurrentScreen();
  return tarbelo::web::HandOut(
      tarbelo::web::Offers(place, tarbelo::web::IssueScript()[static_cast<std::size_t>(place)],
                           run.Traps(), run.Ending()));
}

// The reading text of screen 0-24, one block a line, each led by its kind: 'h' a heading, 'p' a
// paragraph, 'i' an item of a list. Empty for any other number.
TARBELO_EXPORT("tarbelo_reading") const char* tarbelo_reading(std::int32_t screen) {
  return tarbelo::web::HandOut(
      screen >= 0 && screen < tarbelo::content::kScreenCount
          ? tarbelo::content::ReadingTextOf(static_cast<tarbelo::engine::EntryPoint>(screen))
          : std::string());
}

TARBELO_EXPORT("tarbelo_keys") std::uint32_t tarbelo_keys() {
  auto& run = Current();
  return tarbelo::web::OfferedKeys(
      tarbelo::web::IssueScript()[static_cast<std::size_t>(run.CurrentScreen())], run.Traps());
}
