#!/usr/bin/env bash
# Loads nginx (from tools/catalogue/nginx-production.conf.in) and tessarion-catalogue side by
# side with the same content and page, at several client counts with and without slow
# clients, every answer checked whole; prints one line of figures per run.
# usage: [SLOW="0 20"] scripts/catalogue-load.sh BUILD [SITE] [SECONDS] [CLIENTS...]
#   e.g. scripts/catalogue-load.sh build build-web/page/site 10 50 200 1000
# Without SITE the page is an empty folder: packages and lists only. Exits 1 when any answer
# was refused, cut or wrong, or a normal request beside the load took more than 1 s.
set -euo pipefail
build=$(realpath "$1")
site=${2:-}
seconds=${3:-10}
shift $(($# < 3 ? $# : 3))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(50 200 1000)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
mkdir -p "$work/site"
site=$(realpath "${site:-$work/site}")
content="$build/server/"
load="$build/tools/catalogue/load/tessarion-catalogue-load"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

nginx_port=$(free_port)
sed -e "s|@PREFIX@|$work/|g" -e "s|@ROOT@|$content|g" -e "s|@SITE@|$site|g" \
    -e "s|@CONFDIR@|$here/tools/catalogue/|g" -e "s|@PORT@|$nginx_port|g" \
    -e "s|@USER@|$(id -un)|g" "$here/tools/catalogue/nginx-production.conf.in" >"$work/nginx.conf"
nginx -p "$work/" -c "$work/nginx.conf" -g "daemon off;" &
nginx_pid=$!
"$build/tools/catalogue/tessarion-catalogue" --port 0 --content "$content" --site "$site" \
    >"$work/address" 2>/dev/null &
catalogue_pid=$!
trap 'kill $nginx_pid $catalogue_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
catalogue_port=$(sed 's|.*:\([0-9]*\)/$|\1|' "$work/address")

echo "ulimit -n $(ulimit -n) (soft), $(ulimit -Hn) (hard); $(nproc) cores; $seconds s per run"
status=0
for clients in "${counts[@]}"; do
    for slow in ${SLOW:-0 20}; do
        for server in nginx:$nginx_port tessarion-catalogue:$catalogue_port; do
            printf '%-20s ' "${server%%:*}"
            "$load" --port "${server##*:}" --content "$content" --site "$site" \
                --clients "$clients" --slow "$slow" --seconds "$seconds" \
                --probe-limit-ms 1000 || status=1
        done
    done
done
exit $status
