#!/bin/bash
# The editor closed by the window manager (its close request, as a logout
# or Alt+F4 sends it) while the album's show plays full screen, on a
# virtual screen under the window manager $SCREEN_WINDOW_MANAGER names
# (none: without one): the show ends first, the question about the files
# left over in the photos folder comes in front of everything, as the X
# server stacks it, with the keyboard; Return answers it ("Nein": the file
# stays) and the editor ends with exit status 0.
# Pictures go to <build>/snapshots/close-during-show[-<window manager>]-*.png.
#   close-during-show-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        probe_album "$WORK" "" smpte snow || exit 1
        # A file of the photos folder that no photo of the album refers to.
        cp "$WORK/Alben/Probe_Photos/bild1.jpg" "$WORK/Alben/Probe_Photos/uebrig.jpg"
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=close-during-show${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$(dirname "$0")/../../show/xvfb/show-screen.sh"

question="Photoordner aufräumen"

show_from_cover Probe

# The window manager's close request to the editor's window.
"$xin" close "Probe - Tesmo Korvi" || fail "no window \"Probe - Tesmo Korvi\" to close"
wait_for "$question" 30 || fail "closing the editor during the show asked nothing about the left-over file"
within 10 shown_in_front "$question" || {
    picture question-hidden
    fail "the question lies beneath another window: the screen shows \"$(at_window_middle "$question")\" in its middle"
}
window_open "Album-Show" && fail "the show still plays while the question is asked"
wait_focus "$question" || fail "the question does not have the keyboard, \"$("$xin" focus)\" has it"
settle
picture question
key Return                                      # Nein
ended $korvo 30
[ -f "$WORK/Alben/Probe_Photos/uebrig.jpg" ] || fail "Return on the question took the left-over file away"
[ $failed = 0 ] || tail -n 30 "$WORK/korvo.log" >&2
exit $failed
