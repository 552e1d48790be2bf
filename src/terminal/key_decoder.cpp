// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <cstring>

#include "terminal/key_tokenizer.hpp"

namespace tarbelo::terminal {

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {}

void KeyDecoder::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), pending_.size() - pending_size_);
    std::memcpy(pending_.data() + pending_size_, bytes.data(), count);
    pending_size_ += count;
    bytes.remove_prefix(count);
    Decode(false);
    // An incomplete token is far shorter than the buffer; this only guards against a bug.
    if (pending_size_ == pending_.size()) Decode(true);
  }
}

std::optional<screen::KeyEvent> KeyDecoder::Next() {
  if (key_count_ == 0) return std::nullopt;
  const screen::KeyEvent key = keys_[key_head_];
  key_head_ = (key_head_ + 1) % keys_.size();
  --key_count_;
  return key;
}

std::optional<TerminalReply> KeyDecoder::NextReply() {
  if (reply_count_ == 0) return std::nullopt;
  const TerminalReply reply = replies_[reply_head_];
  reply_head_ = (reply_head_ + 1) % replies_.size();
  --reply_count_;
  return reply;
}

KeyDecoder::Pending KeyDecoder::Waiting() const {
  if (skip_ != Skip::None) return Pending::PartialSequence;
  if (pending_size_ == 0) return Pending::None;
  const std::string_view tail(pending_.data(), pending_size_);
  if (!kitty_active_ && (tail == "\x1b" || tail == "\x1b\x1b")) return Pending::LoneEscape;
  return Pending::PartialSequence;
}

void KeyDecoder::Expire() {
  Decode(true);
}

void KeyDecoder::SetKittyActive(bool active) {
  kitty_active_ = active;
}

// How much of `bytes` belongs to the sequence being dropped; `ended` when its end was seen.
std::size_t KeyDecoder::SkipTail(std::string_view bytes, bool& ended) const {
  ended = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (skip_ == Skip::SequenceTail) {
      if (byte >= 0x20 && byte <= 0x3F) continue;
      ended = true;
      return byte >= 0x40 && byte <= 0x7E ? i + 1 : i;  // a stray byte is read as a key again
    }
    // A string ends at BEL or ESC \. Replies never hold other controls, so a key such as Enter
    // also ends it rather than vanish, and so does an ESC that starts something else.
    if (byte == 0x07) {
      ended = true;
      return i + 1;
    }
    if (byte == 0x1B) {
      if (i + 1 == bytes.size()) return i;  // ESC \ may be split
      ended = true;
      return bytes[i + 1] == '\\' ? i + 2 : i;
    }
    if (byte < 0x20) {
      ended = true;
      return i;
    }
  }
  return bytes.size();
}

void KeyDecoder::Decode(bool expired) {
  const TokenContext context{.utf8 = utf8_, .kitty_active = kitty_active_, .expired = expired};
  std::size_t position = 0;
  while (position < pending_size_) {
    const std::string_view rest(pending_.data() + position, pending_size_ - position);
    if (skip_ != Skip::None) {
      bool ended = false;
      position += SkipTail(rest, ended);
      if (!ended) break;
      skip_ = Skip::None;
      continue;
    }
    const Token token = NextToken(rest, context);
    if (token.kind == TokenKind::Incomplete) break;
    position += token.length;
    switch (token.kind) {
      case TokenKind::Key:
        PushKey(held_.Follow(token.kitty_code, token.repeat, token.key));
        break;
      case TokenKind::Reply:
        PushReply(token.reply);
        break;
      case TokenKind::LongSequence:
        skip_ = Skip::SequenceTail;
        break;
      case TokenKind::String:
        skip_ = Skip::String;
        break;
      default:
        break;
    }
  }
  if (expired && skip_ != Skip::None) {
    // Whatever was being dropped will not be finished now; an ESC left over is its lost ST.
    position = pending_size_;
    skip_ = Skip::None;
  }
  pending_size_ -= position;
  std::memmove(pending_.data(), pending_.data() + position, pending_size_);
}

void KeyDecoder::PushKey(const screen::KeyEvent& key) {
  // Full only when the caller fed more than kKeyCapacity bytes without reading: like a full PC
  // type-ahead buffer, the newest keys are lost.
  if (key_count_ == keys_.size()) return;
  keys_[(key_head_ + key_count_) % keys_.size()] = key;
  ++key_count_;
}

void KeyDecoder::PushReply(const TerminalReply& reply) {
  if (reply_count_ == replies_.size()) return;
  replies_[(reply_head_ + reply_count_) % replies_.size()] = reply;
  ++reply_count_;
}

}  // namespace tarbelo::terminal
