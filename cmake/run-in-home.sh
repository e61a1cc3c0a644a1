#!/bin/sh
# Runs a test with a fresh, empty home folder so that settings never leak between runs.
# With RUR_LEAK_CHECKER_RETRIES=N (the sanitizer run), a run whose every check passed but whose
# leak checker crashed at exit before it could give a verdict ("Tracer caught signal",
# "LeakSanitizer has encountered a fatal error", no leak reported) is made again, up to N times:
# the crash is the checker's, not the program's. Any leak found or check failed counts at once.
home="$1"; shift
fresh_home() {
  rm -rf "$home"
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run"
  chmod 700 "$home/run"
}
run() {
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" "$@"
}
retries="${RUR_LEAK_CHECKER_RETRIES:-0}"
if [ "$retries" -le 0 ] 2>/dev/null; then
  fresh_home
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" exec "$@"
fi
log="$(mktemp)"
code="$(mktemp)"
trap 'rm -f "$log" "$code"' EXIT
while :; do
  fresh_home
  # Shown as it comes (a run ended by its time-out still shows its output), and kept.
  { run "$@" 2>&1; echo $? > "$code"; } | tee "$log"
  status=$(cat "$code")
  if [ "$status" -eq 0 ] || [ "$retries" -le 0 ] \
     || ! grep -a -q "LeakSanitizer has encountered a fatal error" "$log" \
     || ! grep -a -q "Tracer caught signal" "$log" \
     || grep -a -q -E "detected memory leaks|^FAIL!|^QFATAL|^XPASS|ERROR: AddressSanitizer|runtime error:" "$log" \
     || ! grep -a -q -E "^Totals: [0-9]+ passed, 0 failed" "$log"; then
    exit "$status"
  fi
  retries=$((retries - 1))
  echo "---- the leak checker crashed at exit with no verdict; the run is made again ----"
done
