#!/bin/bash
# Installs the Debian 12 packages the project builds and runs with, when they are missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libxml2-dev
  libstb-dev libsdl2-dev libimgui-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  bash -c "$cmd"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  echo "setup: installing ${missing[*]}"
  sudo bash -c "$cmd"
else
  echo "setup: these packages are missing: ${missing[*]}"
  echo "setup: install them with:  sudo bash -c \"$cmd\""
  exit 1
fi
