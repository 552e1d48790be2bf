// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_tokenizer.hpp"

#include <cstdint>

#include "terminal/escape_sequence.hpp"
#include "terminal/key_meanings.hpp"

namespace tarbelo::terminal {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

std::uint8_t At(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}
// These are private markers '<' to '?', accepted only right after the introducer, such as the '?'
// of CSI ? replies.
bool IsMarker(std::uint8_t byte) {
  return byte >= '<' && byte <= '?';
}
bool IsParam(std::uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// Length 0: the caller consumes nothing and waits for more bytes or an expiry.
Token Incomplete() {
  return {.kind = TokenKind::Incomplete};
}

Token KeyToken(screen::KeyEvent key, std::size_t length) {
  return {.kind = TokenKind::Key, .length = length, .key = key};
}

// ESC [ or ESC O that turned out not to start a sequence: the user typed Alt+[ or Alt+O.
Token AltIntroducer(std::string_view bytes) {
  screen::KeyEvent key = KeyForByte(At(bytes, 1));
  key.modifiers |= screen::kAltHeld;
  return KeyToken(key, 2);
}

// Once expired, a cut-off sequence is given up: ESC [ 1 becomes Alt+[ of length 2, and the '1' is
// then read again as its own key.
Token NotYet(std::string_view bytes, const TokenContext& context) {
  return context.expired ? AltIntroducer(bytes) : Incomplete();
}

// whole_sequence lets ScanEscape turn an ESC-prefixed CSI/SS3 key into Alt+key. A sequence that
// gives neither a key nor a reply is swallowed whole.
Token Meaning(const SequenceMeaning& meaning, std::size_t length) {
  if (meaning.key) {
    Token token = KeyToken(*meaning.key, length);
    token.whole_sequence = true;
    token.kitty_code = meaning.kitty_code;
    token.repeat = meaning.repeat;
    return token;
  }
  if (meaning.reply) return {.kind = TokenKind::Reply, .length = length, .reply = *meaning.reply};
  return {.kind = TokenKind::Nothing, .length = length};
}

Token Complete(char introducer, std::string_view bytes, std::size_t length,
               const TokenContext& context) {
  // The parser gets only what lies between the introducer and the end: for ESC [ 1 ; 5 A, length
  // 6, it sees "1;5A".
  const EscapeSequence sequence = ParseEscapeSequence(introducer, bytes.substr(2, length - 2));
  return Meaning(InterpretSequence(sequence, context.kitty_active), length);
}

// Which continuation bytes may follow a UTF-8 lead byte; anything else is an invalid part.
struct Utf8Lead {
  std::uint8_t continuations;  // 0: not a lead byte
  std::uint8_t second_low;
  std::uint8_t second_high;
};

constexpr Utf8Lead LeadFor(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
  if (byte == 0xE0) return {2, 0xA0, 0xBF};  // no overlongs
  if (byte == 0xED) return {2, 0x80, 0x9F};  // no surrogates
  if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
  if (byte == 0xF0) return {3, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
  if (byte == 0xF4) return {3, 0x80, 0x8F};  // nothing past U+10FFFF
  return {0, 0, 0};
}

Token ScanUtf8(std::string_view bytes, const TokenContext& context) {
  const std::uint8_t lead_byte = At(bytes, 0);
  const Utf8Lead lead = LeadFor(lead_byte);
  // Without UTF-8, every byte from 0x80 up is a one-byte invalid part, which Decode drops.
  if (!context.utf8 || lead.continuations == 0) return {.kind = TokenKind::Invalid, .length = 1};
  // The lead keeps its low 6 - n bits for n continuations. For example, lead 0xC3 keeps 0x03, and
  // continuation 0xA9 then gives (0x03 << 6) | 0x29 = U+00E9.
  char32_t code = lead_byte & (0x3F >> lead.continuations);
  for (std::size_t i = 1; i <= lead.continuations; ++i) {
    // Cut off mid-character: wait, or once expired drop the i bytes read so far as one invalid
    // part.
    if (i == bytes.size()) {
      return context.expired ? Token{.kind = TokenKind::Invalid, .length = i} : Incomplete();
    }
    const std::uint8_t byte = At(bytes, i);
    // Only the second byte has a range that depends on the lead; later bytes may be any
    // continuation.
    const std::uint8_t low = i == 1 ? lead.second_low : 0x80;
    const std::uint8_t high = i == 1 ? lead.second_high : 0xBF;
    // The lead and the good continuations so far are one invalid part; decoding resumes here.
    if (byte < low || byte > high) return {.kind = TokenKind::Invalid, .length = i};
    code = (code << 6) | (byte & 0x3F);
  }
  const std::size_t length = lead.continuations + 1u;
  const auto key = KeyForCharacter(code);
  // A valid character that code page 437 cannot show is consumed without giving a key.
  if (!key) return {.kind = TokenKind::Nothing, .length = length};
  return KeyToken(*key, length);
}

// One key that is not an escape sequence: a control, ASCII, or a UTF-8 character.
Token ScanPlain(std::string_view bytes, const TokenContext& context) {
  const std::uint8_t byte = At(bytes, 0);
  if (byte < 0x80) return KeyToken(KeyForByte(byte), 1);
  return ScanUtf8(bytes, context);
}

Token ScanCsi(std::string_view bytes, const TokenContext& context) {
  std::size_t i = 2;
  if (i == bytes.size()) return NotYet(bytes, context);
  if (At(bytes, i) == '[') {
    // The Linux console's F1-F5: CSI [ A..E.
    if (i + 1 == bytes.size()) return NotYet(bytes, context);
    const std::uint8_t letter = At(bytes, i + 1);
    // ESC [ [ followed by a non-final byte is Alt+[, and the second '[' is read again.
    if (!IsFinal(letter)) return AltIntroducer(bytes);
    EscapeSequence sequence;
    sequence.marker = '[';
    sequence.final = static_cast<char>(letter);
    // Length 4 covers the ESC, both brackets and the letter.
    return Meaning(InterpretSequence(sequence, context.kitty_active), i + 2);
  }
  const bool marked = IsMarker(At(bytes, i));
  if (marked) ++i;
  bool several_params = false;
  // Scanning stops at kMaxSequenceLength, and the rest is then dropped as a long sequence. A ';'
  // marks several parameters.
  for (; i < bytes.size() && i < kMaxSequenceLength && IsParam(At(bytes, i)); ++i) {
    several_params |= At(bytes, i) == ';';
  }
  for (; i < bytes.size() && i < kMaxSequenceLength && IsIntermediate(At(bytes, i)); ++i) {
    // rxvt ends Shift+editing keys with '$' (CSI 3$); DECRPM replies go on to a final (CSI ?..$y).
    if (At(bytes, i) == '$' && !marked && !several_params)
      return Complete('[', bytes, i + 1, context);
  }
  // Too long: the i bytes read are dropped, and Decode then skips parameter and intermediate bytes
  // through the final byte.
  if (i >= kMaxSequenceLength) return {.kind = TokenKind::LongSequence, .length = i};
  if (i == bytes.size()) return NotYet(bytes, context);
  if (!IsFinal(At(bytes, i))) return AltIntroducer(bytes);
  // 'M' with no marker or parameters is the X10 mouse report, ESC [ M plus three raw bytes, length
  // 6. A CSI with parameters that ends in M is complete as usual.
  if (At(bytes, i) == 'M' && i == 2) {
    // An X10 mouse report: three raw bytes follow.
    if (bytes.size() < i + 4) return NotYet(bytes, context);
    return {.kind = TokenKind::Nothing, .length = i + 4};
  }
  return Complete('[', bytes, i + 1, context);
}

Token ScanSs3(std::string_view bytes, const TokenContext& context) {
  std::size_t i = 2;
  while (i < bytes.size() && i < kMaxSequenceLength && IsParam(At(bytes, i))) ++i;
  if (i >= kMaxSequenceLength) return {.kind = TokenKind::LongSequence, .length = i};
  if (i == bytes.size()) return NotYet(bytes, context);
  if (!IsFinal(At(bytes, i))) return AltIntroducer(bytes);
  return Complete('O', bytes, i + 1, context);
}

Token ScanEscape(std::string_view bytes, const TokenContext& context) {
  // Returned when the ESC starts nothing known, so only the ESC is consumed and the next byte is
  // read again.
  const Token escape = KeyToken(KeyForByte(kEsc), 1);
  if (bytes.size() == 1) return context.expired ? escape : Incomplete();
  switch (At(bytes, 1)) {
    case '[':
      return ScanCsi(bytes, context);
    case 'O':
      return ScanSs3(bytes, context);
    case ']':
    case 'P':
      // With nothing after ESC ] or ESC P, an expiry reads it as Alt+] or Alt+P. Any further byte
      // commits to an OSC/DCS string, which Decode drops through its terminator.
      if (bytes.size() == 2) return NotYet(bytes, context);
      return {.kind = TokenKind::String, .length = 2};
    case kEsc: {
      // ESC ESC [ A is Alt+Up; ESC ESC followed by anything else is an Escape first.
      if (bytes.size() == 2) return context.expired ? escape : Incomplete();
      const std::uint8_t third = At(bytes, 2);
      if (third != '[' && third != 'O') return escape;
      Token inner =
          third == '[' ? ScanCsi(bytes.substr(1), context) : ScanSs3(bytes.substr(1), context);
      if (inner.kind == TokenKind::Incomplete) return inner;
      // After ESC ESC, a reply, a swallowed sequence or a cut-off introducer leaves the first ESC
      // as Escape, and the rest is read again.
      if (inner.kind != TokenKind::Key || !inner.whole_sequence) return escape;
      inner.key.modifiers |= screen::kAltHeld;
      inner.length += 1;
      return inner;
    }
    default: {
      Token inner = ScanPlain(bytes.substr(1), context);
      if (inner.kind == TokenKind::Incomplete) return inner;
      // ESC before an invalid UTF-8 part is Escape alone; the bad bytes are then read again and
      // dropped.
      if (inner.kind == TokenKind::Invalid) return escape;
      inner.key.modifiers |= screen::kAltHeld;  // no effect when the character is swallowed
      inner.length += 1;
      return inner;
    }
  }
}

}  // namespace

Token NextToken(std::string_view bytes, const TokenContext& context) {
  if (At(bytes, 0) == kEsc) return ScanEscape(bytes, context);
  return ScanPlain(bytes, context);
}

}  // namespace tarbelo::terminal
