#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: when all
# packages are present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  fonts-liberation2 fonts-dejavu-core
  libjpeg62-turbo-dev libpng-dev libpugixml-dev
  libcairo2-dev lame
  libssl-dev libcurl4-openssl-dev libzip-dev
  # The tests' HTTP client, the nginx that serves the catalogue in its tests and the
  # logrotate that rotates its logs.
  libcpp-httplib-dev nginx logrotate
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless xdg-utils python3
  # The desktop test: an X server of its own, a pointer and window dumps.
  xvfb xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
