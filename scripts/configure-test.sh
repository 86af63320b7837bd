#!/usr/bin/env bash
# Configures the sanitizer test build the way ./test.sh builds it, so that a
# developer's build folder and CI's share the compiler cache:
#   scripts/configure-test.sh [BUILD_DIR]      (default build/test)
# Debug, AddressSanitizer + UndefinedBehaviorSanitizer, -Werror, the tests;
# Ninja for a new folder (a folder made earlier keeps its generator); static
# game libraries for now (with -DFARM_SHARED_LIBS=ON some game tests of the
# dialogs, HUD, milestone and mine areas fail: not yet understood); line tables for debug information (sanitizer
# reports and test failures keep their files and lines, and compiling and
# linking cost about a fifth less than with full debug information); unity
# batches of the game library, the test kits and every test program
# (CMakeLists.txt, scripts/unity-groups.py; FARM_UNITY=OFF compiles each
# source on its own). Extra arguments go to cmake.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR=${1:-build/test}
shift $(($# > 0 ? 1 : 0))
# shellcheck source=ccache-env.sh
source "$ROOT/scripts/ccache-env.sh"
generator=()
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
exec cmake "${generator[@]}" -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_SANITIZE=ON -DFARM_WERROR=ON -DFARM_BUILD_TESTS=ON -DFARM_SHARED_LIBS=OFF -DFARM_UNITY="${FARM_UNITY:-ON}" \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${FARM_CCACHE_ARGS[@]}" "$@"
