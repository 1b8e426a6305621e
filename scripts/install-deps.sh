#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libnotify-dev libx11-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libicu-dev libasio-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgdk-pixbuf-2.0-dev libglib2.0-dev adwaita-icon-theme hicolor-icon-theme shared-mime-info librsvg2-common
  nodejs npm
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick webkit2gtk-driver dunst dbus dbus-x11 at-spi2-core
  python3 python3-gi gir1.2-glib-2.0 chromium
  fonts-noto-color-emoji
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# Node may come from outside Debian; then its own npm serves.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for package in "${missing[@]}"; do
    [[ $package == nodejs || $package == npm ]] || filtered+=("$package")
  done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
