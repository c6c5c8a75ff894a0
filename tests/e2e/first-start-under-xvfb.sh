#!/bin/bash
# The first start in a new home: the editor asks for the library (the
# personal one, the first line of the list of places), which it fills with
# the sample albums, then for the visual effects; the help bubbles of the
# welcome page come and go with a click; the welcome page shows its buttons;
# the editor ends with the library named in the settings. The welcome and
# the visual effects keep their size (no maximise, whatever window manager
# $SCREEN_WINDOW_MANAGER names) and carry the product's icon; Return alone
# closes the visual effects, without a click into them first.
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

step "the library"
start_editor
wait_for "Willkommen bei Tesmo Korvi" 60 || fail "no welcome dialog on the first start"
sleep 0.5
picture 1-welcome
fixed_dialog "Willkommen bei Tesmo Korvi" "the welcome"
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
