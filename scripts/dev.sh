#!/usr/bin/env bash
# Sets up what is missing (Debian packages, build), then either starts the
# program on a demo installation (`run`) or runs every test (`test`).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${VNDESK_BUILD_DIR:-$ROOT/build}
HOME_DIR=$BUILD/bin

PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-tools-dev
 libqt6sql6-sqlite libqt6sql6-psql libsodium-dev libxlsxwriter-dev libgl-dev fonts-noto-cjk
 postgresql xvfb xauth qt6-translations-l10n poppler-utils"

install_packages() {
    local missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "安装缺少的软件包:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" -j"$(nproc)"
}

# A throw-away PostgreSQL cluster on loopback for the tests of both engines.
start_postgres() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -n "$bin" ] || { echo "PostgreSQL 未安装，跳过 PostgreSQL 测试"; return 0; }
    PGDIR=$(mktemp -d /tmp/vndesk-pg.XXXXXX)
    local port=55432
    while (echo > /dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
    local run=""
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres "$PGDIR"
        run="runuser -u postgres --"
    fi
    $run "$bin/initdb" -D "$PGDIR/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
    $run "$bin/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/log" -w \
        -o "-p $port -k $PGDIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=50" start >/dev/null
    export VNDESK_TEST_PG="host=127.0.0.1 port=$port user=postgres"
    trap 'stop_postgres' EXIT
    PGBIN=$bin
    PGRUN=$run
}

stop_postgres() {
    [ -n "${PGDIR:-}" ] || return 0
    $PGRUN "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PGDIR"
}

run_program() {
    if [ ! -f "$HOME_DIR/Config/Config.ini" ] || ! grep -q CONTYPE "$HOME_DIR/Config/Config.ini"; then
        "$HOME_DIR/vnadmin" --home "$HOME_DIR" init --demo
    fi
    if [ -x "$HOME_DIR/VnDesk" ]; then
        exec "$HOME_DIR/VnDesk" --home "$HOME_DIR"
    fi
    exec "$HOME_DIR/vnadmin" --help
}

run_tests() {
    start_postgres
    cd "$BUILD"
    ctest --output-on-failure -j2 --timeout 900
}

case "${1:-}" in
run) install_packages; build; run_program ;;
test) install_packages; build; run_tests ;;
build) install_packages; build ;;
*) echo "用法: scripts/dev.sh run|test|build" >&2; exit 2 ;;
esac
