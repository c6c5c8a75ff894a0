#!/bin/bash
# The first start in a new home: the editor asks for the library (the
# personal one, the first line of the list of places), which it fills with
# the sample albums, then for the visual effects; the help bubbles of the
# welcome page come and go with a click; the welcome page shows its buttons;
# the editor ends with the library named in the settings. The welcome and
# the visual effects keep their size (no maximise, whatever window manager
# $SCREEN_WINDOW_MANAGER names) and carry the product's icon; Return alone
# closes the visual effects, without a click into them first. Under a window
# manager whose task bar lists the windows (jwm), each of the two has its
# own entry there while the main window is not shown yet: another program's
# window clicked over it, a click on that entry brings it back.
#   first-start-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home fresh

# A dialog of a fixed size, as the X server and the window manager see it.
fixed_dialog() { # <title> <what>
    keeps_size "$1" "$2"
    no_maximise "$1" "$2"
    has_icon "$1" "$2"
}

# <title> <what> <picture>: under jwm, the dialog that has the keyboard has
# its entry in the task bar (drawn in the colour of the active entry, the
# widest box of it in the bar); another program's window over the screen
# takes the keyboard with a click, and a click on the entry gives it back.
back_through_taskbar() {
    [ "${SCREEN_WINDOW_MANAGER:-}" = jwm ] || return 0
    local width height entry other
    read -r width height <<<"$(screen_size)"
    picture "$3-taskbar"
    entry=$("$grab" --boxes "$shots/$shot_prefix-$3-taskbar.png" 555555 0 $((height - 25)) "$width" 25 |
        sort -k3 -n -r | head -1)
    [ -n "$entry" ] || {
        fail "$2 has no entry in the task bar"
        return
    }
    set -- "$1" "$2" "$3" $entry
    [ "$6" -ge 40 ] || {
        fail "$2 has no entry in the task bar: the widest box of the active colour is $entry"
        return
    }
    xmessage -geometry "${width}x$((height - 60))+0+0" "Ein anderes Programm" &
    other=$!
    watch "$other" "another program's window"
    wait_for xmessage || fail "no window of another program"
    click $((width / 2)) $((height / 3))
    within 15 ! has_focus "$1" || fail "the other program's window did not take the keyboard from $2"
    click $(($4 + $6 / 2)) $(($5 + $7 / 2))
    wait_focus "$1" || fail "a click on its entry in the task bar did not bring $2 back"
    picture "$3-back"
    killed "$other"
}

step "the library"
start_editor
wait_for "Willkommen bei Tesmo Korvi" 60 || fail "no welcome dialog on the first start"
sleep 0.5
picture 1-welcome
fixed_dialog "Willkommen bei Tesmo Korvi" "the welcome"
back_through_taskbar "Willkommen bei Tesmo Korvi" "the welcome" 1-welcome
click_in "Willkommen bei Tesmo Korvi" 200 187   # the list of places: the personal library
click_in "Willkommen bei Tesmo Korvi" 500 397   # OK
wait_focus "Visuelle Effekte" 60 || fail "no choice of the visual effects after the library"
for name in Sommerurlaub Gartenjahr; do
    [ -f "$library/$name.kvb" ] && [ -d "$library/${name}_Photos" ] ||
        fail "the new library has no sample album $name"
done

step "the visual effects"
picture 2-effects
fixed_dialog "Visuelle Effekte" "the visual effects"
back_through_taskbar "Visuelle Effekte" "the visual effects" 2-effects
key Return                                      # OK
wait_gone "Visuelle Effekte" || fail "the visual effects stay"

step "the welcome page"
close_bubbles "the welcome page"
wait_for "Tesmo Korvi" || fail "no editor window after the first start"
picture 3-welcome-page
# The welcome page's big "Alben gestalten" button, left of its middle.
set -- $(area 3-welcome-page 450 350 40 30)
[ "$1" -gt 20 ] || fail "the welcome page shows no buttons"

end_editor
grep -qF "\"LibraryPath\"=sz:\"$library\"" "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" 2>/dev/null ||
    fail "the settings do not name the chosen library"
step "end"
exit $failed
