#!/usr/bin/env bash
# Checks the corpus replay of the test build (replay_main.cpp) with its own
# target (replay_selftest.cpp): inputs within the limits pass, and each
# limit, and a sanitizer report, fails the replay with its message.
#   replay_selftest.sh PROGRAM
set -u
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/good/sub"
printf 'a' >"$work/good/one"
: >"$work/good/empty"
printf 'b' >"$work/good/sub/two"
for c in m r s o; do printf '%s' "$c" >"$work/in_$c"; done
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0

out=$("$prog" -rss_limit_mb=128 -timeout=120 "$work/good" 2>&1)
rc=$?
if [[ $rc -ne 0 || "$out" != *"replay: 3 inputs ran"* ]]; then
  echo "FAIL: a folder of good inputs (with a subfolder and an empty file): rc $rc"
  echo "$out"
  fail=1
fi

# case input flags expected-message
check() {
  local what=$1 input=$2 flags=$3 expected=$4 out rc
  # shellcheck disable=SC2086
  out=$("$prog" $flags "$work/$input" 2>&1)
  rc=$?
  if [[ $rc -eq 0 || "$out" != *"$expected"* ]]; then
    echo "FAIL: $what: rc $rc, expected a failure with \"$expected\""
    echo "$out" | tail -n 20
    fail=1
  fi
}
check "one allocation above the limit" in_m "-rss_limit_mb=128 -timeout=120" \
  "out-of-memory (malloc(157286400))"
check "memory above the limit" in_r "-rss_limit_mb=128 -malloc_limit_mb=0 -timeout=120" \
  "out-of-memory (used:"
check "an input over the time limit" in_s "-rss_limit_mb=128 -timeout=2" "timeout on $work/in_s"
check "a read past the input" in_o "-rss_limit_mb=128 -timeout=120" "heap-buffer-overflow"
[[ $fail -eq 0 ]] && echo "the replay enforces its limits and reports sanitizer errors"
exit $fail
