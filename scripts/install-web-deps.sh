#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser tests need: the emscripten
# toolchain, chromium for the tests, and what `apt-get source` needs to unpack the
# libraries that scripts/build-web-libs.sh rebuilds for the browser; with a folder, also
# the pinned playwright-core the browser tests drive chromium with, into FOLDER/node_modules.
# Safe to run again.
#   scripts/install-web-deps.sh [FOLDER]
set -euo pipefail

playwright=playwright-core@1.66.1
node_dir=${1:-}

install_node_packages() {
  [ -n "$node_dir" ] || return 0
  local have
  have=$(node -p "require('$node_dir/node_modules/playwright-core/package.json').version" \
    2>/dev/null || true)
  [ "$have" = "${playwright#*@}" ] && return 0
  mkdir -p "$node_dir"
  echo "install-web-deps: installing $playwright"
  (cd "$node_dir" && npm install --no-audit --no-fund --no-save "$playwright" >/dev/null)
}

packages=(
  emscripten chromium dpkg-dev
  fonts-liberation2 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -eq 0 ]; then
  install_node_packages
  exit 0
fi

echo "install-web-deps: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
install_node_packages
