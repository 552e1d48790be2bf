// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key input from the terminal's descriptor: the bytes go through the key decoder, and the
// Escape timer decides when a lone ESC or a cut-off sequence is taken as it stands.

#include <cstdint>
#include <optional>

#include "screen/key_event.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminal_reply.hpp"

namespace tarbelo::terminal {

class KeyInput {
 public:
  // `fd` may be -1: no keys will ever come.
  KeyInput(int fd, bool utf8);

  // The descriptor to wait on, or -1 once it is gone.
  int Fd() const { return alive_ ? fd_ : -1; }
  bool Alive() const { return alive_; }
  // The terminal is gone (hangup, end of file): nothing more is read, half-read keys are taken.
  void Gone();

  // One read of what is waiting; `now_ns` starts the Escape timer for a tail left half read.
  void Read(std::int64_t now_ns);
  // At most once a millisecond, looks without waiting for bytes and reads them; also lets an
  // Escape timer that has run out take the tail as it stands.
  void Check(std::int64_t now_ns);

  // When the half-read tail is to be taken as it stands, or -1 when nothing waits.
  std::int64_t ExpiryAt() const;
  void Expire() { decoder_.Expire(); }

  std::optional<screen::KeyEvent> Next() { return decoder_.Next(); }
  std::optional<TerminalReply> NextReply() { return decoder_.NextReply(); }
  bool Idle() const { return decoder_.Idle(); }
  void SetKittyActive(bool active) { decoder_.SetKittyActive(active); }

 private:
  int fd_;
  bool alive_;
  KeyDecoder decoder_;
  std::int64_t last_check_ns_ = 0;
  std::int64_t pending_since_ns_ = 0;
};

}  // namespace tarbelo::terminal
