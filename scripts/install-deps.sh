#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Vandrels needs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
  libgsf-1-dev libxcb1-dev
  fonts-liberation2
  cups cups-client libcups2-dev printer-driver-cups-pdf
  poppler-utils imagemagick xvfb xauth
  libreoffice-calc-nogui
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
