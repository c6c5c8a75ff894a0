#!/bin/bash
# Photos of 16,384 x 16,384 pixels in an album are decoded away from the
# window, which keeps answering while they load, in the order the user acts:
# the page view turns at once to a page of them, and a key pressed while the
# next page's photos load turns to it before they are drawn; in the edit tab
# of the photo list, the menu "Hinzufügen" opens before the photo is drawn.
# Each photo is drawn when it arrives.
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
# Those of the third spread, the ninth and tenth, one blue PNG of the same
# size that decodes slowly by nature: 16 bits a sample with alpha, each row
# filtered against the one before (Paeth), 2 GB of rows of which none can be
# left out, in a file of 9 MB (its header says so: bit depth 16, colour type
# 6). It takes seconds wherever it is decoded, so the order of what reaches
# the screen shows where that was.
vips black "$WORK/tile16.v" 16 16 --bands 4 &&
    vips linear "$WORK/tile16.v" "$WORK/blue16.v" "1 1 1 1" "10280 10280 51400 65535" &&
    vips cast "$WORK/blue16.v" "$WORK/blue16s.v" ushort &&
    vips copy "$WORK/blue16s.v" "$WORK/blue16c.v" --interpretation rgb16 &&
    vips replicate "$WORK/blue16c.v" "$WORK/slow.png[bitdepth=16,filter=paeth,compression=1]" 1024 1024 &&
    [ "$(od -An -tu1 -j24 -N2 "$WORK/slow.png" | tr -s ' ')" = " 16 6" ] || stop "no big photo of 16 bits a sample"
for n in 09 10; do
    cp "$WORK/slow.png" "$photos/bild$n.jpg"
done
# Red and blue as the big photos are: much of the one, little of the others.
red() { # <picture> <x> <y> <w> <h>
    set -- $(area "$@")
    [ "$2" -gt 150 ] && [ "$3" -lt 90 ] && [ "$4" -lt 90 ]
}
blue() { # <picture> <x> <y> <w> <h>
    set -- $(area "$@")
    [ "$4" -gt 150 ] && [ "$2" -lt 90 ] && [ "$3" -lt 90 ]
}
# One grey and nothing else: the place of a photo still on its way.
grey() { # <picture> <x> <y> <w> <h> <grey>
    [ "$(area "$1" "$2" "$3" "$4" "$5")" = "1 $6 $6 $6" ]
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
# While the second spread shows, the third is drawn ahead and its big photos
# load: Right, pressed meanwhile, turns to it, and the upper photo of its
# left-hand page, the ninth, shows its grey box until it arrives. Screen
# pictures until that place shows the box or the photo: the page must turn
# first (decoded on the window's thread, the photo would be there before
# the key took effect).
box_or_blue() { grey "$@" 204 || blue "$@"; }
key Right
if ! picture_until 5-next box_or_blue 150 150 150 150; then
    fail "Right did not turn the page while the big photos load"
elif ! grey 5-next 150 150 150 150 204; then
    fail "the big photo was drawn before Right turned the page"
elif ! { wait_change 6-drawn 5-next 150 150 150 150 60 && blue 6-drawn 150 150 150 150; }; then
    fail "the page view does not draw the big photo of the page turned to"
fi
key Escape
wait_gone "Seitenansicht" 10 || fail "the page view did not close"
end_editor

step "the edit tab"
open_photo_list
click $(photo_cell 9)
settle
picture 7-chosen
# The menu "Hinzufügen", asked for while the ninth photo loads, opens while
# the photo's field is still grey.
click 809 750                                   # the tab "Bearbeiten": the ninth photo loads
sleep 0.3
click 682 100                                   # Hinzufügen
wait_for korvo 60 || fail "the menu Hinzufügen did not open while the big photo loads"
picture 8-menu
key Escape
wait_gone korvo 5 || fail "the menu stays"
if ! grey 8-menu 700 350 200 200 200; then
    fail "the big photo was drawn before the menu opened"
elif ! { wait_change 9-edit 8-menu 700 350 200 200 60 && blue 9-edit 700 350 200 200; }; then
    fail "the edit tab does not draw the big photo"
fi

end_editor
step "end"
exit $failed
