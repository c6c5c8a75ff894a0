#!/bin/bash
# The manual closed as a user closes it, on a virtual screen: by its window's
# close button (the close request a window manager sends for it). The
# program ends normally and leaves nothing of its help file in the cache.
#   close-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run TESMO_CONFIG_DIR=$work/config
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    mkdir -p "$HOME" "$TESMO_CONFIG_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-script.sh"
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-windows.sh"

cache=$HOME/.cache/tesmo-korvi
title="Handbuch zu Tesmo Korvi"
for round in 1 2; do
    "$build/bin/manuo" &
    manual=$!
    watch $manual "round $round: the manual"
    wait_for "$title" 30 || fail "round $round: the manual shows no window"
    sleep 1
    [ "$(ls -d "$cache"/help-* 2>/dev/null | wc -l)" = 1 ] ||
        fail "round $round: the open manual has no help folder of its own in the cache"
    [ "$round" = 1 ] && { "$grab" "$shots/manual-close-open.png" 5000 >/dev/null 2>&1 || fail "no picture"; }
    lives
    "$xin" close "$title" || fail "round $round: no close request for the manual's window"
    ended $manual
    leftovers=$(ls -d "$cache"/help-* 2>/dev/null)
    [ -z "$leftovers" ] || fail "round $round: the manual left $leftovers behind"
done
exit $failed
