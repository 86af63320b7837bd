#!/usr/bin/env bash
# Runs one test program (or shard). LeakSanitizer's exit scan can itself
# crash on the dynamic TLS that Mesa's libraries leave ("LeakSanitizer has
# encountered a fatal error"; a fault of the sanitizer runtime, see test.sh):
# only then is the program run once more, with a line saying so. Any other
# failure, or the same crash twice, fails as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
if [[ $rc -ne 0 ]] && grep -q "LeakSanitizer has encountered a fatal error" "$out"; then
  echo "run_test: the leak checker's exit scan crashed (sanitizer runtime); running once more"
  "$@" >"$out" 2>&1
  rc=$?
fi
cat "$out"
exit $rc
