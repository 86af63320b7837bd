#!/usr/bin/env bash
# The compiler launcher of every build configured with the compiler cache:
# carries the cache's settings (base folder, precompiled-header sloppiness,
# size) into each compile, so a build started by hand (cmake --build, ninja)
# shares the cache exactly as ./test.sh does, and a second checkout on the
# same machine gets hits. Settings already in the environment stay.
# shellcheck source=ccache-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/ccache-env.sh"
exec ccache "$@"
