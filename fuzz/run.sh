#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the key decoder fuzzer with clang and runs it for a bounded time.
# FUZZ_SECONDS (default 30) and FUZZ_BUILD_DIR change the defaults.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DTARBELO_FUZZ=ON -DTARBELO_TESTS=OFF -DTARBELO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2 --target key_decoder_fuzz

# The committed seeds are copied into a scratch corpus, which the run grows; the tree stays as it is.
corpus="$build/key_decoder_corpus"
mkdir -p "$corpus"
cp "$root"/fuzz/corpus/key_decoder/* "$corpus"/
"$build/fuzz/key_decoder_fuzz" -max_total_time="$seconds" -max_len=1024 \
  -dict="$root/fuzz/key_decoder.dict" -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
