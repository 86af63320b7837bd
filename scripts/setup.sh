#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: asks dpkg first and only touches apt when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libwebp-dev
  libtinyxml2-dev libminizip-dev uthash-dev libglm-dev
  libcurl4-openssl-dev libssl-dev ca-certificates openssl
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  rapidjson-dev libsndfile1-dev libsdl2-mixer-dev libnotify-dev libglib2.0-dev
  liblitehtml-dev libgumbo-dev libcairo2-dev
  fonts-wqy-microhei fonts-comfortaa python3 python3-cairo
  fonts-thai-tlwg zenity
  xvfb xauth
  webp libjpeg-turbo-progs libtiff-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
