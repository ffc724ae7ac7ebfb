#!/usr/bin/env bash
# Upload speed of tessarin-ftp against a local pure-ftpd, with client and server sharing one
# processor (where a client that sleeps while its data connection is ready shows at once),
# against curl sending the same files over one connection in the same run. Needs root (the
# server runs as root, as in the tests) and pure-ftpd, curl and taskset.
# Usage: bench/upload.sh [--files 200] [--ftp build/bin/tessarin-ftp] [--cpu 0]
set -euo pipefail
cd "$(dirname "$0")/.."
files=200
ftp=build/bin/tessarin-ftp
cpu=0
while [ $# -gt 0 ]; do
  case "$1" in
    --files) files=$2; shift 2 ;;
    --ftp) ftp=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
chmod 711 "$work"
mkdir -p "$work/home/site" "$work/src"
chown -R 65534:65534 "$work/home"
printf 'bench\nbench\n' | pure-pw useradd bench -u 65534 -g 65534 -d "$work/home" -f "$work/passwd" >/dev/null
pure-pw mkdb "$work/pdb" -f "$work/passwd"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
taskset -c "$cpu" /usr/sbin/pure-ftpd -S "127.0.0.1,$port" -l "puredb:$work/pdb" -E -A -H -p 40000:59999 \
  >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.05; done
{
  echo "open 127.0.0.1 $port"
  echo "user bench bench"
  echo "ascii"
  for i in $(seq "$files"); do
    printf '<p>page %d</p>\r\n' "$i" >"$work/src/p$i.htm"
    echo "put $work/src/p$i.htm /site/p$i.htm"
  done
} >"$work/script"
names=$(cd "$work/src" && ls | paste -sd, -)

start=$(date +%s.%N)
taskset -c "$cpu" "$ftp" "-s:$work/script"
ours=$(echo "$(date +%s.%N) - $start" | bc)
start=$(date +%s.%N)
(cd "$work/src" && taskset -c "$cpu" curl -s -T "{$names}" "ftp://bench:bench@127.0.0.1:$port/site/")
theirs=$(echo "$(date +%s.%N) - $start" | bc)
printf '%d files on one processor: tessarin-ftp %.2f s, curl on one connection %.2f s\n' "$files" "$ours" "$theirs"
