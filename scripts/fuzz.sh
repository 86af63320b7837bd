#!/usr/bin/env bash
# Fuzzes one reader for a while.
#
#   scripts/fuzz.sh <target> [seconds]     (default 300 seconds)
#   scripts/fuzz.sh list                   (names of the targets)
#
# Targets: fuzz_inflate, fuzz_gzip, fuzz_ccz, fuzz_pvr, fuzz_png, fuzz_jpeg,
# fuzz_tiff, fuzz_webp, fuzz_zip (sources in fuzz/). The build is the one of
# scripts/fuzz-replay.sh (build/fuzz, clang with ASan/UBSan). The run starts
# from the committed seeds in fuzz/corpus/<target>/ and keeps what it finds in
# build/fuzz/work/<target>/corpus (the committed seeds are never changed).
# Crashing inputs land in build/fuzz/work/<target>/artifacts/; to keep one as
# a regression seed, copy it (small) into fuzz/corpus/<target>/ once fixed.
# Extra arguments after the seconds go to libFuzzer (e.g. -jobs=4 -workers=4).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz}
target=${1:-}
if [[ -z "$target" || "$target" == "-h" || "$target" == "--help" ]]; then
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if [[ "$target" == "list" ]]; then
  ls fuzz/corpus
  exit 0
fi
seconds=${2:-300}
shift $(($# >= 2 ? 2 : 1))

if [[ ! -d "fuzz/corpus/$target" ]]; then
  echo "fuzz: unknown target $target (try: scripts/fuzz.sh list)" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_SANITIZE=ON -DFARM_WERROR=OFF -DFARM_BUILD_TESTS=OFF -DFARM_BUILD_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$target" >/dev/null

work="$BUILD_DIR/work/$target"
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$BUILD_DIR/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "fuzz/corpus/$target"
