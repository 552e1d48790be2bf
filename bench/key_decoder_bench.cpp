// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the key decoder turns a mixed stream of terminal keys into PC key events.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "terminal/key_decoder.hpp"

namespace {

using tarbelo::terminal::KeyDecoder;

// A bit of everything a session sends: typing, UTF-8, arrows, function keys with modifiers,
// Alt via ESC, kitty reports, a focus event and a reply.
std::string MixedStream() {
  const std::string_view pieces[] = {
      "Hola, mundo! ", "\xc3\xa9\xc3\xbc\xe2\x96\x91",
      "\x1b[A",        "\x1bOB",
      "\x1b[1;5C",     "\x1b[15;2~",
      "\x1bOP",        "\x1b[[A",
      "\x1b[3$",       "\x1b\x1b[D",
      "\x1bx",         "\r\t\x7f\x13",
      "\x1b[97;5:3u",  "\x1b[57441;2u",
      "\x1b[I",        "\x1b[?2026;2$y",
  };
  std::string stream;
  while (stream.size() < 4000) {
    for (std::string_view piece : pieces) stream.append(piece);
  }
  return stream;
}

void BM_DecodeMixedStream(benchmark::State& state) {
  const std::string stream = MixedStream();
  KeyDecoder decoder(true);
  std::size_t keys = 0;
  for (auto _ : state) {
    decoder.Feed(stream);
    while (auto key = decoder.Next()) {
      benchmark::DoNotOptimize(*key);
      ++keys;
    }
    while (decoder.NextReply()) {
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(keys));
}
BENCHMARK(BM_DecodeMixedStream);

// One byte per Feed: the worst split, as a slow serial line would give it.
void BM_DecodeByteAtATime(benchmark::State& state) {
  const std::string stream = MixedStream();
  KeyDecoder decoder(true);
  for (auto _ : state) {
    for (char byte : stream) {
      decoder.Feed(std::string_view(&byte, 1));
      while (auto key = decoder.Next()) benchmark::DoNotOptimize(*key);
    }
    while (decoder.NextReply()) {
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeByteAtATime);

}  // namespace
