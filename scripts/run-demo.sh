#!/usr/bin/env bash
# Builds Tessarin and runs it on the bundled demo site.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

# The site model on its own, until the site files can be read.
build/tests/test_model --gtest_brief=1
