#!/bin/bash
# F1 in the album show and in its page view, on a virtual screen without a
# window manager or, with $SCREEN_WINDOW_MANAGER set, under that window
# manager: the manual comes up above the full-screen window, where the X
# server shows it (not beneath it), Esc closes it, and the full-screen window
# has the keyboard again: the show steps on with a key.
# Pictures go to <build>/snapshots/help-above[-<window manager>]-*.png.
#   help-above-show-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        probe_album "$WORK" "" smpte snow || exit 1
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=help-above${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$(dirname "$0")/show-screen.sh"

manual="Handbuch zu Tesmo Korvi"
# help_above <full-screen window's title> <what>: F1 there brings up the
# manual, which the X server shows in the middle of its own window (the
# full-screen window would cover it everywhere); closed, it gives the
# keyboard back to the full-screen window.
help_above() { # <title> <what>
    local title=$1 what=$2
    key F1
    if ! wait_for "$manual" 30; then
        fail "F1 in $what brought up no manual"
        return
    fi
    within 5 shown_in_front "$manual"
    settle
    picture "help-$title"
    shown_in_front "$manual" ||
        fail "the manual opened from $what lies beneath it: the screen shows \"$(at_window_middle "$manual")\" in the manual's middle ($(window_middle "$manual"))"
    # Made anew to stay on top, it still tells the window manager its name.
    named_as_product "$manual" "$manual" "the manual opened from $what"
    # Esc closes it, also where no window manager gives it a close box.
    wait_focus "$manual" || fail "the manual opened from $what does not have the keyboard, \"$("$xin" focus)\" has it"
    key Escape
    wait_gone "$manual" || fail "Esc did not close the manual opened from $what"
    wait_focus "$title" || fail "$what did not get the keyboard back from the manual, \"$("$xin" focus)\" has it"
}

show_from_cover Probe
help_above "Album-Show" "the show"
covers_screen "Album-Show" "the show after the manual"
# Keys reach the show again: Right steps on to the second photo.
settle
picture show-first
key Right
wait_change show-second show-first 0 0 $(screen_size) || fail "the show takes no key after the manual"
settle

page_view_from_show
help_above Seitenansicht "the page view"
covers_screen Seitenansicht "the page view after the manual"

killed $korvo
wait
[ $failed = 0 ] || tail -n 30 "$WORK/korvo.log" >&2
exit $failed
