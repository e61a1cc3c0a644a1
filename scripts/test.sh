#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds again with the address
# and undefined-behaviour sanitizers in build-asan/ and runs every test there. A test that
# fails, and any sanitizer finding, fails the run.
# RUR_SKIP_SANITIZERS=1 leaves out the second build (for a quick run by hand).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
start=$(date +%s)

# Runs the tests of the build folder in the current directory. When one fails, its failed
# checks (and their locations) are listed again at the end, after the long output.
run_tests() {
  if ctest --output-on-failure -j "$jobs"; then
    return 0
  fi
  echo "---- failed checks ----"
  local name
  for name in $(cut -d: -f2 Testing/Temporary/LastTestsFailed.log 2>/dev/null); do
    echo "== $name"
    # The test's own output in the log; -a as it may hold bytes that would make grep call it binary.
    awk -v t="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " t "$" {on=1; next}
                      on && /^<end of output>/ {exit} on' Testing/Temporary/LastTest.log |
      grep -a -v "propagateSizeHints\|does not support raise" > failed-output.txt || true
    if grep -a -q -E "(FAIL!|QFATAL|XPASS) " failed-output.txt; then
      grep -a -E -A4 "(FAIL!|QFATAL|XPASS) " failed-output.txt | head -n 60
    else
      tail -n 30 failed-output.txt
    fi
  done
  return 1
}

"$root/scripts/setup.sh" "$root/build"
cd "$root/build"
export QT_QPA_PLATFORM=offscreen
run_tests
echo "tests: done in $(( $(date +%s) - start )) s"

if [ "${RUR_SKIP_SANITIZERS:-0}" = "1" ]; then
  exit 0
fi

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer. -O1 keeps them fast
# enough; -fno-sanitize-recover makes every undefined-behaviour finding fatal.
asan="$root/build-asan"
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
# The picture renderer is a build tool, not under test: the plain build's one draws the pictures
# here too. The benchmarks are not run, so they are not built again. The tests' own code is
# linked from the plain build's objects: the code under test is what the sanitizers watch.
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DRUR_TEST_TIMEOUT_SCALE=5 \
  -DCMAKE_CXX_FLAGS_SANITIZE="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DRUR_RESOURCE_RENDERER="$root/build/resources/rur-resource-renderer" -DRUR_BENCHMARKS=OFF \
  -DRUR_TEST_OBJECTS="$root/build"
cmake --build "$asan" -j "$jobs"
cd "$asan"
# Leaks are reported, except those inside Qt's platform plugin and the system libraries under
# it (see the file).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
# The leak checker does not read threads' TLS: its walk of the dynamic TLS blocks meets stale
# entries of the system's loader now and then and crashes the tracer with no verdict. Without
# those roots it can only report more, never hide a leak. (The one thread whose data only its
# TLS holds as a test ends, Qt Test's watchdog, is waited for at every test's exit: see
# cmake/WatchdogExit.cpp.)
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/ubsan.supp"
run_tests
echo "tests and sanitizer tests: done in $(( $(date +%s) - start )) s"
