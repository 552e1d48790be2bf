// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the key decoder in arbitrary pieces.
//
// Beyond not crashing: the way the stream is cut must not change what comes out, the decoder must
// not wait on after Expire, and it never makes more keys than it was given bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace {

using tarbelo::screen::KeyEvent;
using tarbelo::terminal::KeyDecoder;
using tarbelo::terminal::TerminalReply;

struct Output {
  std::vector<KeyEvent> keys;
  std::vector<TerminalReply> replies;
};

void Collect(KeyDecoder& decoder, Output& out) {
  while (auto key = decoder.Next()) out.keys.push_back(*key);
  while (auto reply = decoder.NextReply()) out.replies.push_back(*reply);
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the mode, the second seeds the cuts; the rest is the stream.
  const bool utf8 = (data[0] & 1) == 0;
  const bool kitty = (data[0] & 2) != 0;
  std::uint32_t cut_state = data[1] * 2654435761u + 1;
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  KeyDecoder whole(utf8);
  KeyDecoder pieces(utf8);
  KeyDecoder expiring(utf8);
  for (KeyDecoder* decoder : {&whole, &pieces, &expiring}) decoder->SetKittyActive(kitty);

  Output whole_out;
  whole.Feed(stream);
  whole.Expire();
  Check(whole.Waiting() == KeyDecoder::Pending::None);
  Collect(whole, whole_out);
  Check(whole_out.keys.size() <= stream.size());

  Output pieces_out;
  Output expiring_out;
  for (std::size_t at = 0; at < stream.size();) {
    cut_state = cut_state * 1103515245u + 12345u;
    const std::size_t length = 1 + (cut_state >> 16) % 9;
    const std::string_view piece = stream.substr(at, length);
    at += piece.size();
    pieces.Feed(piece);
    Collect(pieces, pieces_out);
    expiring.Feed(piece);
    if (cut_state & 0x8000) {
      expiring.Expire();
      Check(expiring.Waiting() == KeyDecoder::Pending::None);
    }
    Collect(expiring, expiring_out);
  }
  pieces.Expire();
  Collect(pieces, pieces_out);
  Check(pieces_out.keys == whole_out.keys);
  // Unread replies past the queue's room are dropped, so only a short run compares.
  if (whole_out.replies.size() < KeyDecoder::kReplyCapacity) {
    Check(pieces_out.replies == whole_out.replies);
  }
  expiring.Expire();
  Collect(expiring, expiring_out);
  Check(expiring_out.keys.size() <= stream.size());
  return 0;
}
