#!/usr/bin/env bash
# Builds Tessarin and runs it on the bundled demo site.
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

echo "The demo site $demo/demo.site (sources in $src):"
build/bin/tessarin-cli list "$demo/demo.site"
