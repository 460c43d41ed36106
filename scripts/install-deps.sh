#!/usr/bin/env bash
# Installs the Debian packages Daveriv needs to build, test and run.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libcurl4-openssl-dev zlib1g-dev ca-certificates
  qt6-base-dev
  libcpp-httplib-dev libssl-dev openssl libbrotli-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk
  wget time
  chromium
  alsa-utils
  librsvg2-bin desktop-file-utils appstream lintian man-db file dpkg-dev
  dbus-daemon
  xvfb xdotool x11-apps netpbm python3
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
