#!/usr/bin/env bash
# Runs a game with a catalogue server of its own: starts tessarion-catalogue on a free
# loopback port, runs PROGRAM --catalogue http://127.0.0.1:PORT/ ARGS..., and stops the
# server when the program ends, however it ends. Exits with the program's status. The
# server's request lines are added to REQUEST_LOG.
# usage: scripts/with-catalogue.sh CATALOGUE REQUEST_LOG PROGRAM [ARGS...]
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 CATALOGUE REQUEST_LOG PROGRAM [ARGS...]" >&2
  exit 2
fi
catalogue=$1 log=$2 program=$3
shift 3

work=$(mktemp -d)
: >"$work/address"
"$catalogue" --port 0 >"$work/address" 2>>"$log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server prints "listening on URL" once it accepts connections.
url=
for _ in $(seq 100); do
  line=$(head -n 1 "$work/address")
  if [[ $line == "listening on "* ]]; then
    url=${line#listening on }
    break
  fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "the catalogue server did not start; its log is $log" >&2
  exit 1
fi

"$program" --catalogue "$url" "$@"
