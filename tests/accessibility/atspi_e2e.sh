#!/usr/bin/env bash
# Follows the program from outside, as a screen reader on a Linux desktop does: a private X
# server, a private D-Bus session with the AT-SPI bus, and atspi_probe.py, which starts the program
# with Qt's AT-SPI bridge on and reads and hears what the bridge publishes through a whole run.
#   atspi_e2e.sh PROGRAM
# Exit status 0: every check passed; 77: AT-SPI itself could not start here (the test is skipped,
# with the reason on stdout); anything else: a failure.
set -euo pipefail

readonly kSkip=77
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*"
    exit 1
}

# Inside the private D-Bus session: the AT-SPI bus, then the probe, which starts the program once
# it listens for events.
if [ "${1:-}" = --in-session ]; then
    prog=$2 work=$3
    launcher=/usr/libexec/at-spi-bus-launcher
    "$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
    launcher_pid=$!
    trap 'kill $launcher_pid 2>/dev/null || true' EXIT

    has_owner() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
    }
    up=""
    for _ in $(seq 150); do  # 30 s
        if has_owner org.a11y.Bus; then
            up=yes
            break
        fi
        kill -0 "$launcher_pid" 2>/dev/null || break
        sleep 0.2
    done
    address=""
    if [ -n "$up" ]; then
        address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p' || true)
    fi
    if [ -z "$address" ]; then
        echo "SKIP: the AT-SPI bus did not start (at-spi-bus-launcher); its output:"
        sed 's/^/  /' "$work/launcher.log"
        exit $kSkip
    fi
    echo "AT-SPI bus: $address"

    status=0
    /usr/bin/python3 "$here/atspi_probe.py" --log "$work/program.log" "$prog" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "--- the program's output:"
        sed 's/^/  /' "$work/program.log"
    fi
    exit "$status"
fi

[ $# -eq 1 ] || fail "usage: $0 PROGRAM"
prog=$(realpath "$1")
[ -x "$prog" ] || fail "$prog is not a program"

# Missing tools are a broken set-up, not a reason to skip: deps.sh installs them.
need() {
    command -v "$1" >/dev/null 2>&1 || fail "$1 is missing: install the Debian package $2"
}
need Xvfb xvfb
need dbus-run-session dbus-daemon
need dbus-send dbus-bin
need xdotool xdotool
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi-bus-launcher is missing: install at-spi2-core"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing: install python3-pyatspi"

work=$(mktemp -d)
xvfb_pid=""
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT

# -displayfd picks a free display and tells its number once the server listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do  # 20 s
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.2
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# A runtime folder of our own, so that nothing of the session lands in the user's.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

dbus-run-session -- bash "$0" --in-session "$prog" "$work"
