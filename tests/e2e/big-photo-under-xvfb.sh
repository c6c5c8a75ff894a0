#!/bin/bash
# Photos of 16,384 x 16,384 pixels in an album: the page view turns at once
# to a page of them and draws them as they arrive; the edit tab of the photo
# list shows one while the window keeps answering, then draws it.
#   big-photo-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

# The photos of the second spread, the fifth to the eighth, become one red
# PNG of 16,384 x 16,384 (a file of a few MB; their names keep the
# extension, the content tells the format).
vips black "$WORK/tile.v" 16 16 --bands 3 &&
    vips linear "$WORK/tile.v" "$WORK/red.v" "1 1 1" "200 40 40" --uchar &&
    vips replicate "$WORK/red.v" "$WORK/big.png[compression=1]" 1024 1024 || stop "no big photo"
for n in 5 6 7 8; do
    cp "$WORK/big.png" "$photos/bild0$n.jpg"
done
# Red as the big photo is: much red, little green and blue.
red() { # <picture> <x> <y> <w> <h>
    set -- $(area "$@")
    [ "$2" -gt 150 ] && [ "$3" -lt 90 ] && [ "$4" -lt 90 ]
}

step "the page view"
open_page_view
settle
picture 2-pages
# The right-hand page turns at once to the big photos, still on their way
# (the right-hand page's upper photo is the seventh).
click 900 700
wait_change 3-turned 2-pages 620 130 300 220 3 || fail "the page did not turn at once"
picture_until 4-turned red 620 130 300 220 || fail "the page view does not draw the big photo"
key Escape
wait_gone "Seitenansicht" 10 || fail "the page view did not close"
end_editor

step "the edit tab"
open_photo_list
click $(photo_cell 5)
settle
picture 5-chosen
click 809 750                                   # the tab "Bearbeiten"
sleep 0.3
click 682 100                                   # Hinzufügen: its menu opens at once
wait_for korvo 3 || fail "the window did not answer while the big photo loads"
key Escape
wait_gone korvo 5 || fail "the menu stays"
picture_until 6-edit red 600 250 300 300 || fail "the edit tab does not draw the big photo"

end_editor
step "end"
exit $failed
