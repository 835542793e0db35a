#!/usr/bin/env bash
# Installs every Debian package that building, testing, fuzzing and benchmarking need.
# Idempotent: packages already present are left alone, and the package index is only
# refreshed when something is actually missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-l10n-tools
  qt6-tools-dev  # the CMake package of the translation tools (LinguistTools)
  libcurl4-openssl-dev libsodium-dev libxlsxwriter-dev qtkeychain-qt6-dev
  libxcb1-dev libx11-dev libgl-dev
  # tests and measurements
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-aiosmtpd python3-pyftpdlib python3-openssl openssl
  xvfb xauth xdotool taskwarrior hyperfine valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
