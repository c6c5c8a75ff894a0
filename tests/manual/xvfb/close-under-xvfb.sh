#!/bin/bash
# The manual on a virtual screen: it opens at a size to read, and closed as
# a user closes it, by its window's close button (the close request a window
# manager sends for it), the program ends normally and leaves nothing of its
# help file in the cache.
# A manual ended by SIGTERM (as at logout) leaves its folder; the next start
# removes it, but not the folder of a manual still running.
#   close-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    private_home "$work"
    rerun_on_virtual_screen "$build"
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
    if [ "$round" = 1 ]; then
        "$grab" "$shots/manual-close-open.png" 5000 >/dev/null 2>&1 || fail "no picture"
        # No window manager maximizes it here: it still opens at a size to
        # read, three quarters of the 1024 x 768 screen at least.
        read -r _ _ width height <<<"$(window_place "$title")"
        [ "${width:-0}" -ge 768 ] && [ "${height:-0}" -ge 576 ] ||
            fail "the manual opens at ${width:-?} x ${height:-?} pixels"
    fi
    lives
    "$xin" close "$title" || fail "round $round: no close request for the manual's window"
    ended $manual
    leftovers=$(ls -d "$cache"/help-* 2>/dev/null)
    [ -z "$leftovers" ] || fail "round $round: the manual left $leftovers behind"
done

# The help folders in the cache, one a line.
help_folders() { ls -d "$cache"/help-* 2>/dev/null; }
folders_are() { [ "$(help_folders | wc -l)" = "$1" ]; }
wait_folders() { within 30 folders_are "$1"; }

"$build/bin/manuo" &
living=$!
watch $living "the manual that stays open"
wait_for "$title" 30 || fail "the living manual shows no window"
wait_folders 1 || fail "the living manual has no help folder"
living_folder=$(help_folders)

"$build/bin/manuo" &
ended_by_signal=$!
watch $ended_by_signal "the manual ended by SIGTERM"
wait_folders 2 || fail "the second manual has no help folder"
signalled_folder=$(help_folders | grep -vxF "$living_folder")
sleep 1
killed $ended_by_signal TERM
[ -d "$signalled_folder" ] || fail "the manual ended by SIGTERM left no folder: nothing to remove"

"$build/bin/manuo" &
third=$!
watch $third "the third manual"
within 30 test ! -d "$signalled_folder" || fail "the next start left the folder of the ended manual"
[ -d "$living_folder" ] || fail "the next start removed the folder of the running manual"
wait_folders 2 || fail "the third manual has no help folder of its own: $(help_folders)"

killed $living TERM
killed $third TERM
exit $failed
