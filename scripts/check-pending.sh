#!/usr/bin/env bash
# Fails when a stand-in of Classes/Pending/ defines a function the game
# library defines too: a stand-in goes when its real class lands, and a
# leftover one could silently take the real one's place in the game program.
#   scripts/check-pending.sh LIBTILLKEEP.a LIBTILLKEEP_PENDING.a
set -euo pipefail
real=$(mktemp)
pending=$(mktemp)
trap 'rm -f "$real" "$pending"' EXIT
nm -C --defined-only "$1" | awk '$2 == "T" || $2 == "W" {$1 = ""; $2 = ""; print}' | sort -u >"$real"
nm -C --defined-only "$2" | awk '$2 == "T" {$1 = ""; $2 = ""; print}' | sort -u >"$pending"
both=$(comm -12 "$real" "$pending")
if [[ -n "$both" ]]; then
  echo "stand-ins of classes the game library has (remove them from Classes/Pending/):"
  echo "$both"
  exit 1
fi
echo "no stand-in shadows a real class ($(wc -l <"$pending") stand-in functions)"
