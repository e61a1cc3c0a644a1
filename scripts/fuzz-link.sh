#!/bin/sh
# Builds the link's libFuzzer target with clang (ASan + UBSan) and runs it.
# Usage: scripts/fuzz-link.sh [seconds, default 60]
# The build goes to $RUR_FUZZ_BUILD (default build-fuzz/); new inputs are kept
# in the build folder, the seed corpus in tests/link/fuzz/corpus is only read.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RUR_FUZZ_BUILD:-$root/build-fuzz}
cxx=${RUR_FUZZ_CXX:-clang++}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRUR_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_link

corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
exec "$build/tests/link/fuzz_link" -max_total_time="$seconds" -max_len=8300 -print_final_stats=1 \
  "$corpus" "$root/tests/link/fuzz/corpus"
