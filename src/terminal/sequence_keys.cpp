// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and replies for complete CSI and SS3 sequences of the legacy (xterm, rxvt, Linux) forms.

#include <cstddef>

#include "terminal/key_meanings.hpp"

namespace tarbelo::terminal {
namespace {

using screen::KeyEvent;
namespace scan = screen::scan;

constexpr std::uint8_t kShift = screen::kShiftHeld;
constexpr std::uint32_t kKittyRepeat = 2;  // a kitty report's event type
constexpr std::uint8_t kCtrl = screen::kCtrlHeld;

constexpr KeyEvent Grey(std::uint8_t scan_code, std::uint8_t modifiers = 0) {
  return {.scan = scan_code, .modifiers = modifiers, .extended = true};
}
constexpr KeyEvent Plain(std::uint8_t scan_code, std::uint8_t modifiers = 0) {
  return {.scan = scan_code, .modifiers = modifiers};
}
constexpr KeyEvent Typing(std::uint8_t scan_code, char character, bool extended = false) {
  return {
      .scan = scan_code, .character = static_cast<std::uint8_t>(character), .extended = extended};
}

// CSI n ~ (and rxvt's n $, n ^, n @).
struct NumberedKey {
  std::uint32_t number;
  KeyEvent key;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, Grey(scan::kHome)},
    {2, Grey(scan::kInsert)},
    {3, Grey(scan::kDelete)},
    {4, Grey(scan::kEnd)},
    {5, Grey(scan::kPageUp)},
    {6, Grey(scan::kPageDown)},
    {7, Grey(scan::kHome)},
    {8, Grey(scan::kEnd)},
    {11, Plain(scan::FunctionKey(1))},
    {12, Plain(scan::FunctionKey(2))},
    {13, Plain(scan::FunctionKey(3))},
    {14, Plain(scan::FunctionKey(4))},
    {15, Plain(scan::FunctionKey(5))},
    {17, Plain(scan::FunctionKey(6))},
    {18, Plain(scan::FunctionKey(7))},
    {19, Plain(scan::FunctionKey(8))},
    {20, Plain(scan::FunctionKey(9))},
    {21, Plain(scan::FunctionKey(10))},
    // rxvt and the Linux console send Shift+F1..F10 as F11..F20; Shift+F1/F2 read as F11/F12.
    {23, Plain(scan::kF11)},
    {24, Plain(scan::kF12)},
    {25, Plain(scan::FunctionKey(3), kShift)},
    {26, Plain(scan::FunctionKey(4), kShift)},
    {28, Plain(scan::FunctionKey(5), kShift)},
    {29, Plain(scan::FunctionKey(6), kShift)},
    {31, Plain(scan::FunctionKey(7), kShift)},
    {32, Plain(scan::FunctionKey(8), kShift)},
    {33, Plain(scan::FunctionKey(9), kShift)},
    {34, Plain(scan::FunctionKey(10), kShift)},
};

// CSI/SS3 sequences named by their final byte. introducer 0: either.
struct LetterKey {
  char introducer;
  char final;
  KeyEvent key;
};
constexpr LetterKey kLetterKeys[] = {
    {0, 'A', Grey(scan::kUp)},
    {0, 'B', Grey(scan::kDown)},
    {0, 'C', Grey(scan::kRight)},
    {0, 'D', Grey(scan::kLeft)},
    {0, 'H', Grey(scan::kHome)},
    {0, 'F', Grey(scan::kEnd)},
    {0, 'E', Plain(76)},  // keypad 5 with Num Lock off
    {'[', 'G', Plain(76)},
    {0, 'P', Plain(scan::FunctionKey(1))},
    {0, 'Q', Plain(scan::FunctionKey(2))},
    {0, 'R', Plain(scan::FunctionKey(3))},
    {0, 'S', Plain(scan::FunctionKey(4))},
    {'[', 'Z', {.scan = scan::kTab, .character = 9, .modifiers = kShift}},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {'[', 'a', Grey(scan::kUp, kShift)},
    {'[', 'b', Grey(scan::kDown, kShift)},
    {'[', 'c', Grey(scan::kRight, kShift)},
    {'[', 'd', Grey(scan::kLeft, kShift)},
    {'O', 'a', Grey(scan::kUp, kCtrl)},
    {'O', 'b', Grey(scan::kDown, kCtrl)},
    {'O', 'c', Grey(scan::kRight, kCtrl)},
    {'O', 'd', Grey(scan::kLeft, kCtrl)},
    // The keypad in application mode.
    {'O', 'M', Typing(scan::kEnter, '\r', true)},
    {'O', 'j', Typing(55, '*')},
    {'O', 'k', Typing(78, '+')},
    {'O', 'm', Typing(74, '-')},
    {'O', 'n', Typing(83, '.')},
    {'O', 'o', Typing(53, '/', true)},
    {'O', 'p', Typing(82, '0')},
    {'O', 'q', Typing(79, '1')},
    {'O', 'r', Typing(80, '2')},
    {'O', 's', Typing(81, '3')},
    {'O', 't', Typing(75, '4')},
    {'O', 'u', Typing(76, '5')},
    {'O', 'v', Typing(77, '6')},
    {'O', 'w', Typing(71, '7')},
    {'O', 'x', Typing(72, '8')},
    {'O', 'y', Typing(73, '9')},
};

// rxvt marks modified editing and function keys by their final byte instead of a parameter.
struct RxvtFinal {
  char final;
  std::uint8_t modifiers;
};
constexpr RxvtFinal kNumberedFinals[] = {
    {'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}};

constexpr std::uint8_t kLinuxFunctionKeys[] = {scan::FunctionKey(1), scan::FunctionKey(2),
                                               scan::FunctionKey(3), scan::FunctionKey(4),
                                               scan::FunctionKey(5)};  // CSI [ A..E
constexpr std::uint32_t kSyncOutputMode = 2026;
constexpr std::uint32_t kModifiedOtherKey = 27;
constexpr std::uint32_t kReleaseEvent = 3;

template <typename Entry, std::size_t kSize, typename Match>
const Entry* Find(const Entry (&table)[kSize], Match match) {
  for (const Entry& entry : table) {
    if (match(entry)) return &entry;
  }
  return nullptr;
}

// The key plus the modifiers and event type carried in parameter `index` (xterm and kitty forms).
KeyEvent WithParam(KeyEvent key, const EscapeSequence& sequence, int index) {
  key.modifiers |= ModifiersFromParam(sequence.Param(index, 1));
  key.press = sequence.Sub(index, 1, 1) != kReleaseEvent;
  return key;
}

std::optional<KeyEvent> NumberedKeyFor(const EscapeSequence& sequence) {
  const auto* rxvt =
      Find(kNumberedFinals, [&](const RxvtFinal& entry) { return entry.final == sequence.final; });
  if (!rxvt || sequence.param_count == 0) return std::nullopt;
  const std::uint32_t number = sequence.Param(0, 0);
  const auto* entry =
      Find(kNumberedKeys, [&](const NumberedKey& candidate) { return candidate.number == number; });
  if (!entry) return std::nullopt;  // paste markers 200/201 and unknown keys
  KeyEvent key = WithParam(entry->key, sequence, 1);
  key.modifiers |= rxvt->modifiers;
  return key;
}

std::optional<KeyEvent> LetterKeyFor(const EscapeSequence& sequence, bool kitty_active) {
  if (sequence.introducer == '[' && sequence.final == 'P' && sequence.param_count == 0 &&
      !kitty_active) {
    // The Linux console's Pause; the PC's Pause key is Ctrl+Num Lock.
    return Plain(scan::kNumLock, kCtrl);
  }
  if (sequence.final == 'R' && sequence.param_count >= 2 && sequence.Param(0, 1) != 1) {
    return std::nullopt;  // a cursor position report, not F3
  }
  const auto* entry = Find(kLetterKeys, [&](const LetterKey& candidate) {
    return candidate.final == sequence.final &&
           (candidate.introducer == 0 || candidate.introducer == sequence.introducer);
  });
  if (!entry || (sequence.marker == '>' && sequence.final >= 'a')) return std::nullopt;
  // The modifier is the last parameter: CSI 1;5A, SS3 2P, SS3 1;2P, CSI >1;2A.
  return WithParam(entry->key, sequence, sequence.param_count > 0 ? sequence.param_count - 1 : 0);
}

// xterm's modifyOtherKeys form CSI 27 ; modifiers ; code ~ says what kitty's CSI code ; modifiers u
// says.
std::optional<KeyEvent> ModifiedOtherKey(const EscapeSequence& sequence) {
  EscapeSequence kitty;
  kitty.final = 'u';
  kitty.param_count = 2;
  kitty.params[0][0] = sequence.Param(2, 0);
  kitty.params[1][0] = sequence.Param(1, 1);
  kitty.sub_counts = {1, 1};
  return KittyKey(kitty);
}

SequenceMeaning ReplyFor(const EscapeSequence& sequence) {
  if (sequence.final == 'u') return {.reply = KittyFlags{static_cast<int>(sequence.Param(0, 0))}};
  if (sequence.final == 'c') return {.reply = DeviceAttributes{}};
  if (sequence.final == 'y' && sequence.intermediate == '$' &&
      sequence.Param(0, 0) == kSyncOutputMode) {
    return {.reply = SyncOutputMode{static_cast<int>(sequence.Param(1, 0))}};
  }
  return {};
}

}  // namespace

SequenceMeaning InterpretSequence(const EscapeSequence& sequence, bool kitty_active) {
  if (sequence.marker == '[') {
    // The Linux console's F1-F5.
    const int index = sequence.final - 'A';
    if (index < 0 || index >= static_cast<int>(std::size(kLinuxFunctionKeys))) return {};
    return {.key = Plain(kLinuxFunctionKeys[index])};
  }
  if (sequence.marker == '?' && sequence.introducer == '[') return ReplyFor(sequence);
  if (sequence.marker != 0 && sequence.marker != '>') return {};  // mouse reports and the like
  if (sequence.intermediate != 0 && sequence.final != '$') return {};
  if (sequence.introducer == '[' && sequence.final == 'u') {
    if (sequence.marker != 0) return {};
    return {.key = KittyKey(sequence),
            .kitty_code = sequence.Param(0, 0),
            .repeat = sequence.Sub(1, 1, 1) == kKittyRepeat};
  }
  if (sequence.final == '~' && sequence.Param(0, 0) == kModifiedOtherKey &&
      sequence.param_count == 3) {
    return {.key = ModifiedOtherKey(sequence)};
  }
  if (auto key = NumberedKeyFor(sequence)) return {.key = key};
  return {.key = LetterKeyFor(sequence, kitty_active)};
}

}  // namespace tarbelo::terminal
