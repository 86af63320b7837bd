#!/usr/bin/env bash
# Builds this project as a subdirectory of another CMake project: a tiny
# parent adds it with add_subdirectory, configures (tests included) and
# builds one small target. The paths the build derives must be this
# project's own, never the parent's source or build folder.
# Usage: check.sh PROJECT_SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/parent"
cat > "$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(ParentOfTheFarm LANGUAGES C CXX)
add_subdirectory("$src" farm)
CMAKE

if ! cmake -S "$work/parent" -B "$work/build" -G "Unix Makefiles" -DFARM_BUILD_TESTS=ON \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the project does not configure as a subdirectory"
  exit 1
fi
cmake --build "$work/build" --target sheetpack -j 2 >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  echo "FAIL: sheetpack does not build as a subdirectory"
  exit 1
}

fail=0
# Tools land in the project's own build folder.
if [[ ! -x "$work/build/farm/bin/sheetpack" ]]; then
  echo "FAIL: sheetpack is not in farm/bin of the parent's build"
  fail=1
fi
if [[ -e "$work/build/bin" ]]; then
  echo "FAIL: something was put into the parent's own bin/"
  fail=1
fi
# Tests and tools that read the project's files are given its source
# folder (compiled into the one file of farm_paths).
if ! grep -rqF "FARM_PATHS_SOURCE=\\\"$src\\\"" "$work/build/farm"; then
  echo "FAIL: the project's folders are not given its source folder $src"
  fail=1
fi
if grep -rqF "FARM_PATHS_SOURCE=\\\"$work/parent\\\"" "$work/build/farm"; then
  echo "FAIL: the project's folders are given the parent's folder"
  fail=1
fi
if [[ $fail -eq 0 ]]; then
  echo "the project configures and builds as a subdirectory"
  rm -rf "$work"
fi
exit $fail
