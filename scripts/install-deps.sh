#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the main job need.
# Safe to run again: only packages that are missing are installed.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libcairo2-dev libfontconfig-dev libfreetype-dev
  fonts-liberation2 fonts-ocr-a fonts-dejavu-core
  libtiff-dev libexpat1-dev nettle-dev libinih-dev
  openjdk-17-jdk-headless
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils qpdf libtiff-tools
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
