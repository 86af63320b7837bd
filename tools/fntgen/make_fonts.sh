#!/bin/sh
# Draws the sample bitmap fonts under Resources/fonts/ with fntgen.
#   tools/fntgen/make_fonts.sh <build dir>/bin/fntgen
set -e
FNTGEN=${1:?usage: make_fonts.sh path/to/fntgen}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$ROOT/Resources/fonts"
"$FNTGEN" --font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --size 32 \
  --chars "0123456789 Score:" -o "$ROOT/Resources/fonts/score"
