#!/bin/bash
# Brightness and the tone curve of a photo: in the dialog
# "Bildhelligkeit/-kontrast" the user drags the brightness slider up; the
# photo's cell in the list gets brighter, the saved album holds its tone
# curve, and the undo brings the photo back as it was. Then the user opens
# the tone curve ("Erweitert >") and drags the middle of the curve down:
# the cell gets darker, the saved curve lies below the straight line in the
# middle, and the undo again restores the photo.
#   brightness-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

dialog="Bildhelligkeit/-kontrast"
# The picture of the first photo in its cell of the list.
first_photo() { # <picture>
    area "$1" $(cell_picture 1)
}
mean() { # <picture>: the mean of red, green and blue of the first photo
    set -- $(first_photo "$1")
    echo $((($2 + $3 + $4) / 3))
}
# The first item's tone curve in the saved album: "<value at 0> <at 128> <at 255>".
curve() {
    item_lines 1 | sed -n 's/^Gradation=//p' | tr ',' '\n' | sed -n '1p;129p;256p' | tr '\n' ' '
}
open_dialog() {
    click $(photo_cell 1)
    sleep 0.5
    click 585 272                               # the brightness button beside the panel
    wait_for "$dialog" || stop "no brightness dialog"
    sleep 0.5
}
brighter() { [ "$(mean "$1")" -gt $((before + 15)) ]; }
darker() { [ "$(mean "$1")" -lt $((before - 10)) ]; }
as_before() { [ "$(first_photo "$1")" = "$plain" ]; }

step "brightness"
open_photo_list
click $(photo_cell 1)
settle
picture 1-before
plain=$(first_photo 1-before)
before=$(mean 1-before)
open_dialog
# The brightness slider's knob sits in the middle of its track; a drag to
# the right makes the photo brighter.
set -- $(in_window "$dialog" 195 88)
"$xin" drag "$1" "$2" $(($1 + 30)) "$2" || fail "no drag of the brightness slider"
sleep 0.5
picture 2-dialog
click_in "$dialog" 207 365                      # OK
wait_gone "$dialog" || fail "the brightness dialog stays"
picture_until 3-brighter brighter ||
    fail "the photo did not get brighter: $(first_photo 1-before) -> $(first_photo 3-brighter)"
save_album
set -- $(curve)
[ $# = 3 ] && [ "$1" -gt 0 ] && [ "$2" -gt 128 ] || fail "the saved album holds no brighter tone curve: $(curve)"
click 784 100                                   # Rückgängig
picture_until 4-undone as_before || fail "the undo did not restore the photo: $(first_photo 4-undone)"
save_album
[ -z "$(curve)" ] || fail "the album keeps a tone curve after the undo: $(curve)"

step "the tone curve"
open_dialog
click_in "$dialog" 123 325                      # Erweitert >
settle
picture 5-curve
# The curve editor, 260 pixels square right of the sliders: the straight
# line runs from its lower left to its upper right corner. Its middle is
# dragged down, half way to the bottom.
set -- $(in_window "$dialog" 590 210)
"$xin" drag "$1" "$2" "$1" $(($2 + 70)) || fail "no drag of the tone curve"
sleep 0.5
picture 6-curve-dragged
click_in "$dialog" 207 365                      # OK
wait_gone "$dialog" || fail "the brightness dialog stays"
picture_until 7-darker darker ||
    fail "the photo did not get darker: $(first_photo 1-before) -> $(first_photo 7-darker)"
save_album
set -- $(curve)
[ $# = 3 ] && [ "$1" -le 5 ] && [ "$2" -lt 100 ] && [ "$3" -ge 250 ] ||
    fail "the saved tone curve does not sag in the middle: $(curve)"
click 784 100                                   # Rückgängig
picture_until 8-undone as_before || fail "the undo did not restore the photo: $(first_photo 8-undone)"
save_album
end_editor
step "end"
exit $failed
