#!/usr/bin/env bash
# Publishing speed and memory of tessarin-cli by FTP and SFTP to local servers, against a
# mirroring client (lftp mirror) and rsync over ssh in the same run; see bench/publish/publish.py.
# Needs root, pure-ftpd, sshd, lftp and rsync (and for the slow link iproute2 with netem, or
# vde_switch and wirefilter). Everything runs on the processors given (default 0,1).
# Usage: bench/publish.sh [--cores 0,1] [--cli PATH] [publish.py options: --reps 3 --files 5000
#        --verify-files 20000 --delay-files 1000 --delay-ms 50 --parts first,verify,delay --dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
cores=0,1
cli=
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ -z "$cli" ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-bench -j 4 --target tessarin-cli tessarin-ftp >/dev/null
  cli=build-bench/bin/tessarin-cli
fi
exec taskset -c "$cores" python3 bench/publish/publish.py --cli "$cli" "${args[@]}"
