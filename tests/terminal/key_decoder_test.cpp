// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_buffer.hpp"
#include "screen/key_traps.hpp"
#include "screen/key_watcher.hpp"

namespace tarbelo::screen {
// Checks how KeyDecoder turns terminal input bytes into PC-style key events. It covers the
// sequences of several terminal families, UTF-8 text, invalid bytes, splits at every point, expiry
// of held prefixes, kitty keyboard reports and terminal replies. Each test feeds bytes, drains
// Next for keys and NextReply for replies, and checks Waiting to see whether an unfinished prefix
// is still held. Builders such as Grey, Fn, Typed, With and Released write the expected KeyEvent
// by scan code, character and modifiers. PrintTo lets gtest print a KeyEvent field by field when a
// comparison fails.
void PrintTo(const KeyEvent& key, std::ostream* out) {
  *out << "{scan " << int{key.scan} << ", char " << int{key.character} << ", mods "
       << int{key.modifiers} << (key.press ? "" : ", release") << (key.extended ? ", E0" : "")
       << (key.ctrl_break ? ", break" : "") << "}";
}
}  // namespace tarbelo::screen

namespace tarbelo::terminal {
namespace {

using screen::KeyEvent;
using Pending = KeyDecoder::Pending;

// These are modifier bits, OR-ed together for combinations such as ctrl+shift.
constexpr std::uint8_t kShift = screen::kShiftHeld;
constexpr std::uint8_t kCtrl = screen::kCtrlHeld;
constexpr std::uint8_t kAlt = screen::kAltHeld;

// Grey keys: arrows and the editing block.
KeyEvent Grey(std::uint8_t scan, std::uint8_t mods = 0) {
  // Grey keys carry no character and set extended, the flag that PrintTo shows as E0.
  return {.scan = scan, .modifiers = mods, .extended = true};
}
KeyEvent Fn(int number, std::uint8_t mods = 0) {
  // F1 to F10 take scan codes 59 to 68, and F11 and F12 take 87 and 88. For example, Fn(1) gives
  // 58 + 1 = 59 and Fn(12) gives 76 + 12 = 88.
  const auto scan = static_cast<std::uint8_t>(number <= 10 ? 58 + number : 76 + number);
  return {.scan = scan, .modifiers = mods};
}
KeyEvent Typed(char character, std::uint8_t scan, std::uint8_t mods = 0) {
  // The character is stored as a byte, so a control such as Typed(1, 30) is ctrl+a with character
  // 1.
  return {.scan = scan, .character = static_cast<std::uint8_t>(character), .modifiers = mods};
}
KeyEvent Released(KeyEvent key) {
  key.press = false;
  return key;
}

const KeyEvent kUp = Grey(72), kDown = Grey(80), kRight = Grey(77), kLeft = Grey(75);
const KeyEvent kHome = Grey(71), kEnd = Grey(79), kPageUp = Grey(73), kPageDown = Grey(81);
const KeyEvent kInsert = Grey(82), kDelete = Grey(83);
const KeyEvent kEscape = Typed(27, 1), kEnter = Typed('\r', 28), kTab = Typed('\t', 15);
const KeyEvent kBackspace = Typed(8, 14);
// Keypad Enter has the scan code and character of Enter but is marked extended.
const KeyEvent kKeypadEnter{.scan = 28, .character = 13, .extended = true};
const KeyEvent kPause{.scan = 69, .modifiers = kCtrl};  // the PC's Pause is Ctrl+Num Lock
// Ctrl+P gives scan 55 marked extended and held with Ctrl, the same scan and flag that the kitty
// print screen key gets further down.
const KeyEvent kPrinterToggle{.scan = 55, .modifiers = kCtrl, .extended = true};

KeyEvent With(KeyEvent key, std::uint8_t mods) {
  key.modifiers |= mods;
  return key;
}

// Next returns an empty optional once no finished key is left, which ends the loop.
std::vector<KeyEvent> Drain(KeyDecoder& decoder) {
  std::vector<KeyEvent> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  return keys;
}

std::vector<TerminalReply> DrainReplies(KeyDecoder& decoder) {
  std::vector<TerminalReply> replies;
  while (auto reply = decoder.NextReply()) replies.push_back(*reply);
  return replies;
}

// A sequence with a long run of one byte inside it.
std::string Padded(std::string_view head, std::size_t count, char fill, std::string_view tail) {
  // Builds head, then count copies of fill, then tail. It is used for sequences hundreds of bytes
  // long.
  std::string bytes(head);
  bytes.append(count, fill);
  bytes.append(tail);
  return bytes;
}

struct KeyCase {
  const char* label;
  std::string bytes;
  KeyEvent expected;
};

// Each sequence must decode by itself, without waiting, to exactly one key.
void ExpectKeys(const std::vector<KeyCase>& cases, bool kitty = false) {
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.label);
    // Each case gets a fresh decoder, so a prefix left over from one case cannot leak into the
    // next.
    KeyDecoder decoder(true);
    // The kitty flag changes how a bare ESC is treated, so only the kitty cases set it.
    decoder.SetKittyActive(kitty);
    decoder.Feed(test.bytes);
    // Pending::None shows the case decoded without waiting. A prefix still held would need Expire
    // to resolve.
    EXPECT_EQ(decoder.Waiting(), Pending::None);
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{test.expected});
  }
}

TEST(KeyDecoderTerminals, XtermFamily) {
  // Both the CSI (ESC [) and SS3 (ESC O) forms appear. In CSI the second parameter is 1 plus the
  // modifier bits shift 1, alt 2 and ctrl 4. So ;5 is ctrl, ;2 is shift, ;3 is alt, and ;6 is 5 =
  // ctrl + shift, as in ESC [ 1 ; 6 D for ctrl+shift+left.
  ExpectKeys({
      {"up", "\x1b[A", kUp},
      {"down DECCKM", "\x1bOB", kDown},
      {"right", "\x1b[C", kRight},
      {"left DECCKM", "\x1bOD", kLeft},
      {"home", "\x1b[H", kHome},
      {"end DECCKM", "\x1bOF", kEnd},
      {"insert", "\x1b[2~", kInsert},
      {"delete", "\x1b[3~", kDelete},
      {"page up", "\x1b[5~", kPageUp},
      {"page down", "\x1b[6~", kPageDown},
      {"ctrl+up", "\x1b[1;5A", With(kUp, kCtrl)},
      {"shift+down", "\x1b[1;2B", With(kDown, kShift)},
      {"alt+right", "\x1b[1;3C", With(kRight, kAlt)},
      {"ctrl+shift+left", "\x1b[1;6D", With(kLeft, kCtrl | kShift)},
      {"ctrl+home", "\x1b[1;5H", With(kHome, kCtrl)},
      {"shift+end", "\x1b[1;2F", With(kEnd, kShift)},
      {"shift+delete", "\x1b[3;2~", With(kDelete, kShift)},
      {"ctrl+page down", "\x1b[6;5~", With(kPageDown, kCtrl)},
      {"F1", "\x1bOP", Fn(1)},
      {"F2", "\x1bOQ", Fn(2)},
      {"F3", "\x1bOR", Fn(3)},
      {"F4", "\x1bOS", Fn(4)},
      {"F5", "\x1b[15~", Fn(5)},
      {"F6", "\x1b[17~", Fn(6)},
      {"F7", "\x1b[18~", Fn(7)},
      {"F8", "\x1b[19~", Fn(8)},
      {"F9", "\x1b[20~", Fn(9)},
      {"F10", "\x1b[21~", Fn(10)},
      {"F11", "\x1b[23~", Fn(11)},
      {"F12", "\x1b[24~", Fn(12)},
      {"shift+F1", "\x1b[1;2P", Fn(1, kShift)},
      {"ctrl+F3, not a cursor report", "\x1b[1;5R", Fn(3, kCtrl)},
      {"alt+F4", "\x1b[1;3S", Fn(4, kAlt)},
      {"ctrl+F5", "\x1b[15;5~", Fn(5, kCtrl)},
      {"alt+F10", "\x1b[21;3~", Fn(10, kAlt)},
      {"shift+F12", "\x1b[24;2~", Fn(12, kShift)},
      {"ctrl+alt+shift+F9", "\x1b[20;8~", Fn(9, kCtrl | kAlt | kShift)},
      {"Konsole shift+F1", "\x1bO2P", Fn(1, kShift)},
      {"VTE entry shift+F2", "\x1bO1;2Q", Fn(2, kShift)},
      {"terminfo variant shift+up", "\x1b[2A", With(kUp, kShift)},
      {"terminfo variant ctrl+up in SS3", "\x1bO5A", With(kUp, kCtrl)},
      {"terminfo variant with > marker", "\x1b[>1;2A", With(kUp, kShift)},
      {"shift+tab", "\x1b[Z", With(kTab, kShift)},
      {"keypad 5 without Num Lock", "\x1b[E", KeyEvent{.scan = 76}},
      {"old F1", "\x1b[11~", Fn(1)},
      {"old F4", "\x1b[14~", Fn(4)},
      {"old home", "\x1b[1~", kHome},
      {"old end", "\x1b[4~", kEnd},
      {"keypad enter", "\x1bOM", kKeypadEnter},
      {"ctrl+shift+tab", "\x1b[1;6Z", With(kTab, kCtrl | kShift)},
      {"shift+enter", "\x1b[13;2u", With(kEnter, kShift)},
      {"ctrl+backspace", "\x1b[127;5u", With(kBackspace, kCtrl)},
      {"modifyOtherKeys ctrl+shift+a", "\x1b[27;6;65~", Typed(1, 30, kCtrl | kShift)},
      {"modifyOtherKeys ctrl+1", "\x1b[27;5;49~", Typed('1', 2, kCtrl)},
      {"keypad *", "\x1bOj", Typed('*', 55)},
      {"keypad -", "\x1bOm", Typed('-', 74)},
      {"keypad +", "\x1bOk", Typed('+', 78)},
      {"keypad /", "\x1bOo", KeyEvent{.scan = 53, .character = '/', .extended = true}},
      {"keypad 7", "\x1bOw", Typed('7', 71)},
  });
}

TEST(KeyDecoderTerminals, LinuxConsole) {
  // The Linux console sends F1 to F5 as ESC [ [ and a letter. It also sends shift+F1 and shift+F2
  // the same as F11 and F12, so those decode as F11 and F12 without shift.
  ExpectKeys({
      {"F1", "\x1b[[A", Fn(1)},
      {"F2", "\x1b[[B", Fn(2)},
      {"F3", "\x1b[[C", Fn(3)},
      {"F4", "\x1b[[D", Fn(4)},
      {"F5", "\x1b[[E", Fn(5)},
      {"F6", "\x1b[17~", Fn(6)},
      {"shift+F1 is F11", "\x1b[23~", Fn(11)},
      {"shift+F2 is F12", "\x1b[24~", Fn(12)},
      {"shift+F3", "\x1b[25~", Fn(3, kShift)},
      {"shift+F4", "\x1b[26~", Fn(4, kShift)},
      {"shift+F5", "\x1b[28~", Fn(5, kShift)},
      {"shift+F6", "\x1b[29~", Fn(6, kShift)},
      {"shift+F7", "\x1b[31~", Fn(7, kShift)},
      {"shift+F8", "\x1b[32~", Fn(8, kShift)},
      {"shift+F9", "\x1b[33~", Fn(9, kShift)},
      {"shift+F10", "\x1b[34~", Fn(10, kShift)},
      {"home", "\x1b[1~", kHome},
      {"end", "\x1b[4~", kEnd},
      {"pause", "\x1b[P", kPause},
      {"keypad 5", "\x1b[G", KeyEvent{.scan = 76}},
      {"backspace", "\x7f", kBackspace},
      {"ctrl+backspace", "\x08", kBackspace},
      {"alt+tab", "\x1b\t", With(kTab, kAlt)},
  });
}

TEST(KeyDecoderTerminals, Rxvt) {
  // rxvt marks modifiers with the final byte instead of a parameter: ~ plain, $ shift, ^ ctrl, @
  // ctrl+shift. Lowercase letters after ESC [ are shifted arrows and after ESC O are ctrl arrows.
  // An extra leading ESC adds alt.
  ExpectKeys({
      {"F1", "\x1b[11~", Fn(1)},
      {"F2", "\x1b[12~", Fn(2)},
      {"F3", "\x1b[13~", Fn(3)},
      {"F4", "\x1b[14~", Fn(4)},
      {"home", "\x1b[7~", kHome},
      {"end", "\x1b[8~", kEnd},
      {"shift+delete", "\x1b[3$", With(kDelete, kShift)},
      {"ctrl+page up", "\x1b[5^", With(kPageUp, kCtrl)},
      {"ctrl+shift+insert", "\x1b[2@", With(kInsert, kCtrl | kShift)},
      {"shift+home", "\x1b[7$", With(kHome, kShift)},
      {"shift+F3", "\x1b[25~", Fn(3, kShift)},
      {"shift+F10", "\x1b[34~", Fn(10, kShift)},
      {"shift+F11", "\x1b[23$", Fn(11, kShift)},
      {"shift+F12", "\x1b[24$", Fn(12, kShift)},
      {"ctrl+F1", "\x1b[11^", Fn(1, kCtrl)},
      {"ctrl+F12", "\x1b[24^", Fn(12, kCtrl)},
      {"ctrl+shift+F3", "\x1b[25^", Fn(3, kCtrl | kShift)},
      {"ctrl+shift+F12", "\x1b[24@", Fn(12, kCtrl | kShift)},
      {"shift+up", "\x1b[a", With(kUp, kShift)},
      {"shift+down", "\x1b[b", With(kDown, kShift)},
      {"shift+right", "\x1b[c", With(kRight, kShift)},
      {"shift+left", "\x1b[d", With(kLeft, kShift)},
      {"ctrl+up", "\x1bOa", With(kUp, kCtrl)},
      {"ctrl+left", "\x1bOd", With(kLeft, kCtrl)},
      {"alt+up", "\x1b\x1b[A", With(kUp, kAlt)},
      {"alt+F1", "\x1b\x1b[11~", Fn(1, kAlt)},
      {"alt+shift+delete", "\x1b\x1b[3$", With(kDelete, kAlt | kShift)},
      {"alt+F1 DECCKM style", "\x1b\x1bOP", Fn(1, kAlt)},
      {"shift+tab", "\x1b[Z", With(kTab, kShift)},
  });
}

TEST(KeyDecoderTerminals, TmuxAndScreen) {
  // Extended keys in the CSI u form put the key's code point first. So 65;6u is A with ctrl+shift,
  // which decodes to control character 1 on the a key's scan code 30.
  ExpectKeys({
      {"home", "\x1b[1~", kHome},
      {"end", "\x1b[4~", kEnd},
      {"F1", "\x1bOP", Fn(1)},
      {"shift+F1", "\x1b[1;2P", Fn(1, kShift)},
      {"ctrl+up", "\x1b[1;5A", With(kUp, kCtrl)},
      {"alt+left", "\x1b[1;3D", With(kLeft, kAlt)},
      {"ctrl+F12", "\x1b[24;5~", Fn(12, kCtrl)},
      {"alt+x", "\x1bx", Typed('x', 45, kAlt)},
      {"shift+tab", "\x1b[Z", With(kTab, kShift)},
      {"backspace", "\x7f", kBackspace},
      {"keypad enter", "\n", kKeypadEnter},
      {"extended keys ctrl+shift+a", "\x1b[65;6u", Typed(1, 30, kCtrl | kShift)},
      {"extended keys ctrl+1", "\x1b[49;5u", Typed('1', 2, kCtrl)},
      {"extended keys ctrl+enter", "\x1b[13;5u", With(kEnter, kCtrl)},
      {"extended keys ctrl+tab", "\x1b[9;5u", With(kTab, kCtrl)},
  });
}

TEST(KeyDecoderBytes, ControlsAndTyping) {
  // Printable bytes get the scan code of their key, with shift added for shifted symbols. Control
  // bytes map to ctrl on the matching key. Enter, Tab, Backspace, line feed, ctrl+s and ctrl+p are
  // the exceptions and get their own events. A leading ESC adds alt.
  ExpectKeys({
      {"a", "a", Typed('a', 30)},
      {"A needs shift", "A", Typed('A', 30, kShift)},
      {"1", "1", Typed('1', 2)},
      {"!", "!", Typed('!', 2, kShift)},
      {"0", "0", Typed('0', 11)},
      {"space", " ", Typed(' ', 57)},
      {"tilde", "~", Typed('~', 41, kShift)},
      {"backslash", "\\", Typed('\\', 43)},
      {"question mark", "?", Typed('?', 53, kShift)},
      {"quote", "\"", Typed('"', 40, kShift)},
      {"enter", "\r", kEnter},
      {"tab", "\t", kTab},
      {"backspace DEL", "\x7f", kBackspace},
      {"backspace BS", "\x08", kBackspace},
      {"ctrl+a", "\x01", Typed(1, 30, kCtrl)},
      {"ctrl+c is an ordinary key", "\x03", Typed(3, 46, kCtrl)},
      {"line feed is the keypad's enter", "\n", kKeypadEnter},
      {"ctrl+z", "\x1a", Typed(26, 44, kCtrl)},
      {"ctrl+s pauses", "\x13", kPause},
      {"ctrl+p toggles printer echo", "\x10", kPrinterToggle},
      {"ctrl+@", std::string(1, '\0'), Typed(0, 3, kCtrl)},
      {"ctrl+backslash", "\x1c", Typed(28, 43, kCtrl)},
      {"ctrl+]", "\x1d", Typed(29, 27, kCtrl)},
      {"ctrl+^", "\x1e", Typed(30, 7, kCtrl)},
      {"ctrl+_", "\x1f", Typed(31, 12, kCtrl)},
      {"alt+a",
       "\x1b"
       "a",
       Typed('a', 30, kAlt)},
      {"alt+shift+a",
       "\x1b"
       "A",
       Typed('A', 30, kAlt | kShift)},
      {"alt+7",
       "\x1b"
       "7",
       Typed('7', 8, kAlt)},
      {"alt+backspace", "\x1b\x7f", With(kBackspace, kAlt)},
      {"alt+enter", "\x1b\r", With(kEnter, kAlt)},
      {"alt+ctrl+s", "\x1b\x13", With(kPause, kAlt)},
      {"alt+e acute", "\x1b\xc3\xa9", KeyEvent{.character = 0x82, .modifiers = kAlt}},
  });
}

TEST(KeyDecoderBytes, Utf8TextBecomesCodePage437) {
  // A UTF-8 character becomes its code page 437 code with no scan code. For example, e acute (C3
  // A9) gives 0x82.
  ExpectKeys({
      {"e acute", "\xc3\xa9", KeyEvent{.character = 0x82}},
      {"u umlaut", "\xc3\xbc", KeyEvent{.character = 0x81}},
      {"light shade", "\xe2\x96\x91", KeyEvent{.character = 0xB0}},
      {"pi", "\xcf\x80", KeyEvent{.character = 0xE3}},
      {"pound", "\xc2\xa3", KeyEvent{.character = 0x9C}},
  });
}

struct StreamCase {
  const char* label;
  std::string bytes;
  std::vector<KeyEvent> expected;
};

const KeyEvent kB = Typed('b', 48);

TEST(KeyDecoderBytes, InvalidUtf8IsDroppedAndDecodingResumes) {
  // Each bad part is dropped whole, and the b after it still comes through, so none of these
  // inputs leaves the decoder stuck or waiting. The raw 0x9B byte is dropped on its own, so the A
  // after it is typed and is not an up arrow.
  const std::vector<StreamCase> cases = {
      {"no glyph in code page 437",
       "\xe2\x82\xac"
       "b",
       {kB}},
      {"emoji",
       "\xf0\x9f\x98\x80"
       "b",
       {kB}},
      {"stray continuation",
       "\x80"
       "b",
       {kB}},
      {"C0 lead",
       "\xc0\xaf"
       "b",
       {kB}},
      {"F5 lead",
       "\xf5\x80"
       "b",
       {kB}},
      {"FF",
       "\xff"
       "b",
       {kB}},
      {"overlong E0",
       "\xe0\x80\xaf"
       "b",
       {kB}},
      {"surrogate",
       "\xed\xa0\x80"
       "b",
       {kB}},
      {"past U+10FFFF",
       "\xf4\x90\x80\x80"
       "b",
       {kB}},
      {"ASCII ends a pending character",
       "\xc3"
       "b",
       {kB}},
      {"ESC ends a pending character", "\xe2\x96\x1b[A", {kUp}},
      {"good character after bad part", "\xe2\xc3\xa9", {KeyEvent{.character = 0x82}}},
      {"raw 8-bit CSI is not CSI",
       "\x9b"
       "A",
       {Typed('A', 30, kShift)}},
      {"escape then invalid byte",
       "\x1b\xff"
       "b",
       {kEscape, kB}},
  };
  for (const StreamCase& test : cases) {
    SCOPED_TRACE(test.label);
    KeyDecoder decoder(true);
    decoder.Feed(test.bytes);
    EXPECT_EQ(Drain(decoder), test.expected);
    EXPECT_EQ(decoder.Waiting(), Pending::None);
  }
}

TEST(KeyDecoderBytes, PartialUtf8WaitsThenExpires) {
  KeyDecoder decoder(true);
  decoder.Feed("\xe2\x96");
  EXPECT_EQ(decoder.Waiting(), Pending::PartialSequence);
  EXPECT_FALSE(decoder.Next());
  decoder.Expire();
  EXPECT_EQ(decoder.Waiting(), Pending::None);
  // Expire dropped the first two bytes, so this third byte is now a stray continuation byte and is
  // dropped as well, leaving only b.
  decoder.Feed(
      "\x91"
      "b");
  EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kB});
}

TEST(KeyDecoderBytes, WithoutUtf8HighBytesAreDropped) {
  // Without UTF-8 the high bytes here (0xE9, 0xC3, 0xA9 and 0x9B) are each dropped on their own,
  // while the ESC sequence after them still decodes.
  KeyDecoder decoder(false);
  decoder.Feed(
      "\xe9"
      "b\xc3\xa9\x9b"
      "A\x1b[A");
  EXPECT_EQ(Drain(decoder), (std::vector<KeyEvent>{kB, Typed('A', 30, kShift), kUp}));
  EXPECT_EQ(decoder.Waiting(), Pending::None);
}

TEST(KeyDecoderSplits, EverySplitPointGivesTheSameKeys) {
  // The cases cover each kind of held state: CSI and SS3 parameters, the Linux double bracket, the
  // alt prefix, kitty sub-parameters, UTF-8, a mode reply, a string ended by ESC backslash, and
  // the three bytes after an x10 mouse report.
  const std::vector<StreamCase> cases = {
      {"ctrl+up", "\x1b[1;5A", {With(kUp, kCtrl)}},
      {"shift+F5", "\x1b[15;2~", {Fn(5, kShift)}},
      {"F1 SS3", "\x1bOP", {Fn(1)}},
      {"linux F1", "\x1b[[A", {Fn(1)}},
      {"alt+up", "\x1b\x1b[A", {With(kUp, kAlt)}},
      {"rxvt shift+delete",
       "\x1b[3$"
       "a",
       {With(kDelete, kShift), Typed('a', 30)}},
      {"kitty release", "\x1b[97;5:3u", {Released(Typed(1, 30, kCtrl))}},
      {"utf-8", "\xe2\x96\x91\xc3\xa9", {KeyEvent{.character = 0xB0}, KeyEvent{.character = 0x82}}},
      {"reply between keys", "a\x1b[?2026;2$yb", {Typed('a', 30), kB}},
      {"osc reply", "\x1b]11;rgb:1/2/3\x1b\\b", {kB}},
      {"alt+a",
       "\x1b"
       "a",
       {Typed('a', 30, kAlt)}},
      {"x10 mouse", "\x1b[M !!b", {kB}},
  };
  for (const StreamCase& test : cases) {
    // For each split point the test feeds the prefix, drains, then feeds the rest. The keys must
    // match those from a single feed, with nothing left pending.
    for (std::size_t split = 1; split < test.bytes.size(); ++split) {
      SCOPED_TRACE(std::string(test.label) + " split at " + std::to_string(split));
      KeyDecoder decoder(true);
      decoder.Feed(std::string_view(test.bytes).substr(0, split));
      std::vector<KeyEvent> keys = Drain(decoder);
      decoder.Feed(std::string_view(test.bytes).substr(split));
      const std::vector<KeyEvent> rest = Drain(decoder);
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, test.expected);
      EXPECT_EQ(decoder.Waiting(), Pending::None);
    }
    // The byte-at-a-time pass compares only the keys and does not check Waiting.
    SCOPED_TRACE(std::string(test.label) + " one byte at a time");
    KeyDecoder decoder(true);
    std::vector<KeyEvent> keys;
    for (char byte : test.bytes) {
      decoder.Feed(std::string_view(&byte, 1));
      const std::vector<KeyEvent> more = Drain(decoder);
      keys.insert(keys.end(), more.begin(), more.end());
    }
    EXPECT_EQ(keys, test.expected);
  }
}

struct ExpireCase {
  const char* label;
  std::string bytes;
  Pending waiting;
  std::vector<KeyEvent> after_expire;
};

TEST(KeyDecoderEscape, TheWaitRunningOutResolvesTheTail) {
  const KeyEvent alt_bracket = Typed('[', 26, kAlt);
  // After Expire, a held prefix is read as its bytes would be if typed alone: ESC plus the next
  // byte becomes alt with that key, and the rest come out as plain keys. For example, ESC [ 1 ; 5
  // gives alt+[, then 1, ;, 5. A cut string reply yields nothing, while a cut x10 mouse report is
  // typed out.
  const std::vector<ExpireCase> cases = {
      {"lone escape", "\x1b", Pending::LoneEscape, {kEscape}},
      {"two escapes", "\x1b\x1b", Pending::LoneEscape, {kEscape, kEscape}},
      {"ESC [ is alt+[", "\x1b[", Pending::PartialSequence, {alt_bracket}},
      {"ESC [ then the rest as typed",
       "\x1b[1;5",
       Pending::PartialSequence,
       {alt_bracket, Typed('1', 2), Typed(';', 39), Typed('5', 6)}},
      {"ESC O is alt+O", "\x1bO", Pending::PartialSequence, {Typed('O', 24, kAlt | kShift)}},
      {"ESC ] is alt+]", "\x1b]", Pending::PartialSequence, {Typed(']', 27, kAlt)}},
      {"ESC P is alt+P", "\x1bP", Pending::PartialSequence, {Typed('P', 25, kAlt | kShift)}},
      {"escape then alt+[", "\x1b\x1b[", Pending::PartialSequence, {kEscape, alt_bracket}},
      {"linux console prefix", "\x1b[[", Pending::PartialSequence, {alt_bracket, Typed('[', 26)}},
      {"cut string reply", "\x1b]11;rgb:00", Pending::PartialSequence, {}},
      {"cut string terminator", "\x1b]11;rgb:00\x1b", Pending::PartialSequence, {}},
      {"cut x10 mouse report",
       "\x1b[M !",
       Pending::PartialSequence,
       {alt_bracket, Typed('M', 50, kShift), Typed(' ', 57), Typed('!', 2, kShift)}},
      {"alt with cut utf-8", "\x1b\xc3", Pending::PartialSequence, {kEscape}},
  };
  for (const ExpireCase& test : cases) {
    SCOPED_TRACE(test.label);
    KeyDecoder decoder(true);
    decoder.Feed(test.bytes);
    // Next gives nothing before Expire, because every prefix here could still grow into a longer
    // sequence.
    EXPECT_FALSE(decoder.Next());
    EXPECT_EQ(decoder.Waiting(), test.waiting);
    decoder.Expire();
    EXPECT_EQ(Drain(decoder), test.after_expire);
    EXPECT_EQ(decoder.Waiting(), Pending::None);
    // Feeding b afterwards shows that Expire left no state that would swallow the next key.
    decoder.Feed("b");
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kB});
  }
}

TEST(KeyDecoderEscape, EscapeFollowedByAKey) {
  // One ESC before a complete sequence adds alt to it. With two or three ESCs, the extra ones come
  // out as Escape keys. A control or a space right after ESC [ or ESC O ends the prefix at once.
  const std::vector<StreamCase> cases = {
      {"escape escape sequence is alt", "\x1b\x1b[1;5A", {With(With(kUp, kCtrl), kAlt)}},
      {"escape before escape and letter",
       "\x1b\x1b"
       "a",
       {kEscape, Typed('a', 30, kAlt)}},
      {"three escapes before an arrow", "\x1b\x1b\x1b[A", {kEscape, With(kUp, kAlt)}},
      {"escape before a reply",
       "\x1b\x1b[?62c"
       "b",
       {kEscape, kB}},
      {"ESC [ broken by a control", "\x1b[\r", {Typed('[', 26, kAlt), kEnter}},
      {"ESC O broken by a space", "\x1bO ", {Typed('O', 24, kAlt | kShift), Typed(' ', 57)}},
  };
  for (const StreamCase& test : cases) {
    SCOPED_TRACE(test.label);
    KeyDecoder decoder(true);
    decoder.Feed(test.bytes);
    EXPECT_EQ(Drain(decoder), test.expected);
    EXPECT_EQ(decoder.Waiting(), Pending::None);
  }
}

TEST(KeyDecoderEscape, UnderKittyABareEscapeStartsASequence) {
  KeyDecoder decoder(true);
  // With kitty active, Escape itself arrives as CSI 27 u, so a bare ESC is held as a partial
  // sequence and not as a lone escape.
  decoder.SetKittyActive(true);
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Waiting(), Pending::PartialSequence);
  decoder.Feed("[27u");
  EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kEscape});
  decoder.Feed("\x1b");
  decoder.Expire();  // the terminal never sent the rest: still an Escape
  EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kEscape});
}

TEST(KeyDecoderKitty, Events) {
  // Kitty reports take the form CSI code ; modifiers:event u, where event 3 is a release and event
  // 2 a repeat, which counts as a press. The modifier number is 1 plus the bits, with 64 for caps
  // lock and 128 for num lock ignored, so 133 = 1 + 128 + 4 is ctrl. Large codes such as 57441
  // name keys that have no character. In 1092::97 the third sub-field, 97, picks the scan code of
  // a.
  ExpectKeys(
      {
          {"escape", "\x1b[27u", kEscape},
          {"escape release", "\x1b[27;1:3u", Released(kEscape)},
          {"enter", "\x1b[13u", kEnter},
          {"shift+tab", "\x1b[9;2u", With(kTab, kShift)},
          {"backspace", "\x1b[127u", kBackspace},
          {"a", "\x1b[97u", Typed('a', 30)},
          {"shift+a", "\x1b[97;2u", Typed('A', 30, kShift)},
          {"shift+1 on the US layout", "\x1b[49;2u", Typed('!', 2, kShift)},
          {"shift+1 with its shifted key", "\x1b[49:33;2u", Typed('!', 2, kShift)},
          {"associated text", "\x1b[97;2;65u", Typed('A', 30, kShift)},
          {"ctrl+a", "\x1b[97;5u", Typed(1, 30, kCtrl)},
          {"ctrl+c", "\x1b[99;5u", Typed(3, 46, kCtrl)},
          {"ctrl+i is not tab", "\x1b[105;5u", Typed(9, 23, kCtrl)},
          {"ctrl+]", "\x1b[93;5u", Typed(29, 27, kCtrl)},
          {"alt+a", "\x1b[97;3u", Typed('a', 30, kAlt)},
          {"alt+5", "\x1b[53;3u", Typed('5', 6, kAlt)},
          {"release", "\x1b[97;1:3u", Released(Typed('a', 30))},
          {"repeat is a press", "\x1b[97;1:2u", Typed('a', 30)},
          {"caps lock bit ignored", "\x1b[97;65u", Typed('a', 30)},
          {"num lock bit ignored", "\x1b[97;133u", Typed(1, 30, kCtrl)},
          {"ctrl+s pauses", "\x1b[115;5u", kPause},
          {"ctrl+s released", "\x1b[115;5:3u", Released(kPause)},
          {"ctrl+p toggles printer echo", "\x1b[112;5u", kPrinterToggle},
          {"left shift", "\x1b[57441;2u", KeyEvent{.scan = 42, .modifiers = kShift}},
          {"left shift released", "\x1b[57441;1:3u", Released(KeyEvent{.scan = 42})},
          {"right shift", "\x1b[57447;2u", KeyEvent{.scan = 54, .modifiers = kShift}},
          {"left ctrl", "\x1b[57442;5u", KeyEvent{.scan = 29, .modifiers = kCtrl}},
          {"right ctrl", "\x1b[57448;5u", Grey(29, kCtrl)},
          {"left alt", "\x1b[57443;3u", KeyEvent{.scan = 56, .modifiers = kAlt}},
          {"right alt", "\x1b[57449;3u", Grey(56, kAlt)},
          {"caps lock", "\x1b[57358u", KeyEvent{.scan = 58}},
          {"scroll lock", "\x1b[57359u", KeyEvent{.scan = 70}},
          {"num lock", "\x1b[57360u", KeyEvent{.scan = 69}},
          {"print screen", "\x1b[57361u", Grey(55)},
          {"pause", "\x1b[57362u", kPause},
          {"ctrl+break", "\x1b[57362;5u",
           KeyEvent{.scan = 70, .modifiers = kCtrl, .extended = true, .ctrl_break = true}},
          {"keypad 0", "\x1b[57399u", Typed('0', 82)},
          {"keypad 9", "\x1b[57408u", Typed('9', 73)},
          {"keypad .", "\x1b[57409u", Typed('.', 83)},
          {"keypad *", "\x1b[57411u", Typed('*', 55)},
          {"keypad enter", "\x1b[57414u", kKeypadEnter},
          {"keypad left is not grey", "\x1b[57417u", KeyEvent{.scan = 75}},
          {"keypad up", "\x1b[57419u", KeyEvent{.scan = 72}},
          {"keypad right", "\x1b[57418u", KeyEvent{.scan = 77}},
          {"keypad down", "\x1b[57420u", KeyEvent{.scan = 80}},
          {"keypad delete", "\x1b[57426u", KeyEvent{.scan = 83}},
          {"base layout key gives the scan code", "\x1b[1092::97u", KeyEvent{.scan = 30}},
          {"up released", "\x1b[1;1:3A", Released(kUp)},
          {"ctrl+up released", "\x1b[1;5:3A", Released(With(kUp, kCtrl))},
          {"insert released", "\x1b[2;1:3~", Released(kInsert)},
          {"F1 is CSI P here", "\x1b[P", Fn(1)},
          {"F1 released", "\x1b[1;1:3P", Released(Fn(1))},
          {"F3", "\x1b[13~", Fn(3)},
          {"shift+F5 repeat", "\x1b[15;2:2~", Fn(5, kShift)},
      },
      true);
}

// What the key watcher makes of a kitty terminal's reports while the pause that Ctrl+S (or the
// Pause key) started holds: the keys that started it may be let go in any order.
TEST(KeyDecoderKitty, ThePauseOutlivesTheReleaseOfItsOwnKeys) {
  struct Case {
    const char* label;
    std::string bytes;  // after the pause began
    bool ends_pause;
  };
  constexpr std::string_view kCtrlDown = "\x1b[57442;5u";
  constexpr std::string_view kCtrlUp = "\x1b[57442;5:3u";
  // ends_pause says whether the bytes after the pause ask to end it. Releases of the keys that
  // started it, in any order and with repeats, do not. A new key, or the release of a key held
  // before the pause began, does.
  const Case cases[] = {
      {"ctrl let go before s", std::string(kCtrlUp) + "\x1b[115;1:3u", false},
      {"s let go before ctrl", std::string("\x1b[115;5:3u") + std::string(kCtrlUp), false},
      {"s repeats after ctrl is let go", std::string(kCtrlUp) + "\x1b[115;1:2u\x1b[115;1:3u",
       false},
      {"then F1", std::string(kCtrlUp) + "\x1b[115;1:3u\x1b[P", true},
      {"then a", std::string(kCtrlUp) + "\x1b[115;1:3u\x1b[97u", true},
      {"then the release of a key held before", std::string(kCtrlUp) + "\x1b[97;1:3u", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    screen::KeyTraps traps;
    screen::KeyBuffer buffer;
    screen::KeyWatcher watcher(traps, buffer);
    KeyDecoder decoder(true);
    decoder.SetKittyActive(true);
    const auto watch = [&](std::string_view bytes) {
      decoder.Feed(bytes);
      while (const auto key = decoder.Next()) watcher.Watch(*key);
      return watcher.TakeNotes();
    };
    // The a key is pressed before the pause, so its later release is not one of the pause's own
    // keys.
    watch("\x1b[97u");  // a is held down from before
    ASSERT_TRUE(watch(std::string(kCtrlDown) + "\x1b[115;5u").pause_request);
    // SetPaused(true) puts the watcher in the state it is in once the requested pause has begun.
    watcher.SetPaused(true);
    EXPECT_EQ(watch(c.bytes).end_pause_request, c.ends_pause);
  }
}

TEST(KeyDecoderKitty, ThePauseKeyLetGoWithCtrlHeldIsStillItsRelease) {
  screen::KeyTraps traps;
  screen::KeyBuffer buffer;
  screen::KeyWatcher watcher(traps, buffer);
  KeyDecoder decoder(true);
  decoder.SetKittyActive(true);
  // Pause is pressed, then ctrl, then Pause is released with ctrl held. The release carries ctrl
  // in its modifiers, yet it decodes as the release of Pause, not as ctrl+break, whose press is
  // 57362;5u.
  decoder.Feed("\x1b[57362u\x1b[57442;5u\x1b[57362;5:3u");
  EXPECT_EQ(Drain(decoder), (std::vector<KeyEvent>{kPause, KeyEvent{.scan = 29, .modifiers = kCtrl},
                                                   Released(kPause)}));
}

TEST(KeyDecoderKitty, KeysThePcDoesNotHaveAreDropped) {
  // None of these codes has a key on the PC keyboard the decoder models, so each gives no event.
  // The b fed after it shows that nothing was left pending.
  for (const char* bytes : {"\x1b[57376u", "\x1b[57363u", "\x1b[57444;9u", "\x1b[57428u"}) {
    // bytes + 1 skips the ESC, so the trace prints readable text.
    SCOPED_TRACE(bytes + 1);
    KeyDecoder decoder(true);
    decoder.SetKittyActive(true);
    decoder.Feed(bytes);
    decoder.Feed("b");
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kB});
  }
}

struct ReplyCase {
  const char* label;
  std::string bytes;
  std::vector<TerminalReply> replies;
};

TEST(KeyDecoderReplies, RepliesAndReportsNeverBecomeKeys) {
  // Among these cases only kitty flag replies, primary device attributes and the mode 2026 report
  // become TerminalReply values. Every other reply, report, mouse event and string here is read
  // and dropped without becoming a key.
  const std::vector<ReplyCase> cases = {
      {"kitty flags", "\x1b[?15u", {KittyFlags{15}}},
      {"kitty flags off", "\x1b[?0u", {KittyFlags{0}}},
      {"device attributes", "\x1b[?62;22c", {DeviceAttributes{}}},
      {"tmux device attributes", "\x1b[?1;2c", {DeviceAttributes{}}},
      {"flags then attributes", "\x1b[?1u\x1b[?64;1c", {KittyFlags{1}, DeviceAttributes{}}},
      {"synchronized output", "\x1b[?2026;2$y", {SyncOutputMode{2}}},
      {"synchronized output unknown", "\x1b[?2026;0$y", {SyncOutputMode{0}}},
      {"other private mode", "\x1b[?1004;1$y", {}},
      {"ansi mode report", "\x1b[4;2$y", {}},
      {"secondary attributes", "\x1b[>1;4000;0c", {}},
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"paste start", "\x1b[200~", {}},
      {"paste end", "\x1b[201~", {}},
      {"sgr mouse press", "\x1b[<0;10;5M", {}},
      {"sgr mouse release", "\x1b[<0;10;5m", {}},
      {"x10 mouse", "\x1b[M !!", {}},
      {"x10 mouse far away", "\x1b[M \xff\xfe", {}},
      {"urxvt mouse", "\x1b[32;10;5M", {}},
      {"cursor position", "\x1b[12;40R", {}},
      {"osc with BEL", "\x1b]11;rgb:0000/0000/0000\x07", {}},
      {"osc with ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", {}},
      {"dcs", "\x1bP>|terminal 1.0\x1b\\", {}},
      {"unknown csi", "\x1b[99x", {}},
      {"unknown ss3", "\x1bO9z", {}},
      {"unknown with intermediate", "\x1b[1 q", {}},
      {"long garbage", Padded("\x1b[", 300, '1', "m"), {}},
      {"long string", Padded("\x1b]52;c;", 1000, 'Q', "\x07"), {}},
  };
  for (const ReplyCase& test : cases) {
    SCOPED_TRACE(test.label);
    KeyDecoder decoder(true);
    decoder.Feed(test.bytes);
    // The b fed after each case must be the only key, which shows the reply was consumed exactly
    // to its end.
    decoder.Feed("b");
    EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>{kB});
    EXPECT_EQ(DrainReplies(decoder), test.replies);
    EXPECT_EQ(decoder.Waiting(), Pending::None);
  }
}

TEST(KeyDecoderReplies, DroppedGarbageLetsTheNextKeyThrough) {
  // A control byte or a new ESC inside an unfinished sequence or string abandons it, and that byte
  // then decodes on its own.
  const std::vector<StreamCase> cases = {
      {"long sequence ended by a control", Padded("\x1b[", 100, '1', "\r"), {kEnter}},
      {"long sequence ended by an escape", Padded("\x1b[", 100, ';', "\x1b[A"), {kUp}},
      {"string ended by enter", "\x1b]2;title\r", {kEnter}},
      {"string ended by a new sequence", "\x1b]2;title\x1b[B", {kDown}},
  };
  for (const StreamCase& test : cases) {
    SCOPED_TRACE(test.label);
    KeyDecoder decoder(true);
    decoder.Feed(test.bytes);
    EXPECT_EQ(Drain(decoder), test.expected);
  }
}

TEST(KeyDecoderQueue, ALargeFeedKeepsEveryKey) {
  KeyDecoder decoder(true);
  // A paste of exactly kKeyCapacity bytes fills the key queue to its limit, and every key must
  // still come out.
  const std::string paste(KeyDecoder::kKeyCapacity, 'b');
  decoder.Feed(paste);
  EXPECT_EQ(Drain(decoder), std::vector<KeyEvent>(paste.size(), kB));
}

}  // namespace
}  // namespace tarbelo::terminal
