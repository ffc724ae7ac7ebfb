#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessarin need,
# when any of them is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  clang libclang-rt-14-dev clang-format git
  libsecret-1-dev gnome-keyring dbus dbus-daemon dbus-x11
  libcurl4-openssl-dev libssl-dev libssh-dev pure-ftpd openssh-server openssh-client openssl
  libgumbo-dev libmicrohttpd-dev
  xdg-utils
  dpkg-dev help2man appstream
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
