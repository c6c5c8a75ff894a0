#!/bin/bash
# Help bubbles on a virtual screen without a window manager, where no
# window hands the keyboard to a bubble, driven by real clicks (the X
# input helper) and checked by what the X server shows:
#   - the library's bubbles come up on their own the first time, stay on the
#     screen, and only then count as seen;
#   - a click on a bubble closes them;
#   - the title bar's bubble button ("?") brings them back.
# Pictures go to <build>/snapshots/bubbles-*.png.
#   bubbles-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    source "$(cd "$(dirname "$0")/../../support" && pwd)/sample-home.sh"
    sample_home "$work" "$build"
    welcome_without_bubbles
    # The library's own bubbles not seen yet.
    sed -i '/^"2"=dword:1$/d' "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
    export QT_QPA_PLATFORM=xcb WORK=$work
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=bubbles
source "$support/screen-script.sh"
source "$support/screen-windows.sh"

registry=$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg
# The bubbles on the screen: "<left> <top> <width> <height>" of each
# bubble window (250 pixels wide) the X server shows.
bubbles() {
    local id
    for id in $(window_ids korvo); do
        xwininfo -id "$id" 2>/dev/null | awk '/IsViewable/ {v=1} /Absolute upper-left X/ {x=$NF}
            /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
            END {if (v && w == 250) print x, y, w, h}'
    done
}
# bubbles_stay <what>: bubbles come up (30 s) and are still there, shown by
# the X server in their middle, a second later.
bubbles_stay() { # <what>
    local n place
    for n in $(seq 150); do
        [ -n "$(bubbles)" ] && break
        sleep 0.2
    done
    [ -n "$(bubbles)" ] || {
        fail "no help bubble came up $1"
        return 1
    }
    sleep 1
    place=$(bubbles | head -1)
    [ -n "$place" ] || {
        fail "the help bubbles $1 went away by themselves"
        return 1
    }
    set -- "$1" $place
    [ "$("$xin" at $(($2 + $4 / 2)) $(($3 + $5 / 2)))" = korvo ] ||
        fail "the X server does not show the help bubble $1 at its place ($2 $3 $4 $5)"
}
# close_bubbles: a click on each bubble until none is left.
close_bubbles() {
    local n place
    for n in $(seq 10); do
        place=$(bubbles | head -1)
        [ -z "$place" ] && return
        set -- $place
        click $(($1 + $3 / 2)) $(($2 + $4 / 2))
        sleep 0.4
    done
    fail "the help bubbles stay after clicks on them"
}

"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start, \"$("$xin" focus)\" has the keyboard"
settle

# ------------------------------------------------------------ the library's bubbles, on their own
click 300 14                                    # Betrachten: the library to look at
bubbles_stay "in the library" && picture library
grep -qx '"2"=dword:1' "$registry" || fail "the library's bubbles, shown, do not count as seen"
close_bubbles
settle

# ------------------------------------------------------------ the bubble button
click 796 14                                    # ?
bubbles_stay "from the bubble button" && picture button
close_bubbles

killed $korvo
exit $failed
