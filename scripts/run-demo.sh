#!/usr/bin/env bash
# Builds Tessarin and opens the window on the bundled demo site; without a display it
# generates and installs the demo with the batch command instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

# A fresh working copy of the demo, so that the repository's copy stays as it is. The site
# file names its source and target directories by absolute path, filled in here.
demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/target"
cp -r examples/demo/src "$demo/src"
src=$(cd "$demo/src" && pwd)
target=$(cd "$demo/target" && pwd)
escape() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }
sed -e "s|@SRCDIR@|$(escape "$src")|" -e "s|@TARGETDIR@|$(escape "$target")|" \
  examples/demo/demo.site >"$demo/demo.site"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the demo site $demo/demo.site (sources in $src)"
  exec build/bin/tessarin "$(pwd)/$demo/demo.site"
fi

# No display: the batch command lists the demo and generates every page that is due; the
# progress texts show each page as it is made.
echo "No display. The demo site $demo/demo.site (sources in $src):"
build/bin/tessarin-cli list "$demo/demo.site"
echo
echo "Generating the demo site:"
build/bin/tessarin-cli generate "$demo/demo.site"
echo
echo "The generated pages are beside their sources in $src:"
(cd "$src" && find . -name '*.htm' | sort | sed 's|^\./|  |')
