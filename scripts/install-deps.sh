#!/usr/bin/env bash
# Installs every Debian package Tesouraria needs to build, test and run.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
    libqt6opengl6-dev libgl-dev
    qt6-qpa-plugins libsodium-dev
    qt6-translations-l10n
    fonts-dejavu-core fonts-liberation
    xvfb xauth
    cups cups-bsd printer-driver-cups-pdf poppler-utils libcups2-dev
    sqlite3
    clang-format
    clang libclang-rt-14-dev
    postgresql libpq-dev libsqlite3-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
