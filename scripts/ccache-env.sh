# Sourced by test.sh and the build scripts. Puts a compiler cache (ccache)
# in front of every build when ccache is installed: the cache lives outside
# the checkout (in the user's cache folder), so a fresh clone on the same
# machine compiles only what changed. Paths below the checkout are hashed
# relative to it, so clones in different folders share the cache.
#
# Sets FARM_CCACHE_ARGS, the CMake arguments that turn the cache on.
# FARM_CCACHE=0 builds without it.
FARM_CCACHE_ARGS=()
if [[ "${FARM_CCACHE:-1}" != 0 ]] && command -v ccache >/dev/null 2>&1; then
  _farm_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$_farm_root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
  # Precompiled headers (see CMakeLists.txt) can be cached only with these.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  # The launcher sets these again for each compile: a build run later from a
  # shell that never sourced this file keeps the same settings.
  FARM_CCACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER="$_farm_root/scripts/ccache-launch.sh"
    -DCMAKE_CXX_COMPILER_LAUNCHER="$_farm_root/scripts/ccache-launch.sh")
  unset _farm_root
else
  # A build folder configured with the cache earlier must not keep it.
  FARM_CCACHE_ARGS=(-UCMAKE_C_COMPILER_LAUNCHER -UCMAKE_CXX_COMPILER_LAUNCHER)
fi
