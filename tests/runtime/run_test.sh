#!/usr/bin/env bash
# Runs one test program (or shard). LeakSanitizer's exit scan can itself
# crash on the dynamic TLS that Mesa's libraries leave ("LeakSanitizer has
# encountered a fatal error"; a fault of the sanitizer runtime, see test.sh):
# only then is the program run again, up to three times, with a line saying
# so; those runs do not track dynamic TLS blocks (intercept_tls_get_addr=0),
# the table the crashing walk reads. Any other failure, or the same crash
# every time, fails as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
tries=0
while [[ $rc -ne 0 && $tries -lt 3 ]] && grep -q "LeakSanitizer has encountered a fatal error" "$out"; do
  tries=$((tries + 1))
  echo "run_test: the leak checker's exit scan crashed (sanitizer runtime); running again ($tries)"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:intercept_tls_get_addr=0" "$@" >"$out" 2>&1
  rc=$?
done
cat "$out"
exit $rc
