#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that has a real Secret Service: a
# gnome-keyring-daemon with a fresh login keyring, created and unlocked without a prompt
# in a throw-away home directory. The daemon ends with the session.
set -euo pipefail
if [ -z "${TESSARIN_KEYRING_SESSION:-}" ]; then
  exec env TESSARIN_KEYRING_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

eval "$(printf 'keyring-test' | gnome-keyring-daemon --unlock --components=secrets)"
gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
"$@"
