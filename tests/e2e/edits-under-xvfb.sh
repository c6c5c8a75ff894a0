#!/bin/bash
# Edits in the photo list of an album: the first photo turned, the second
# cut, captions on both, a transition on the third, a sound on the fourth;
# the last step undone and redone. The list shows each edit, and the saved
# album holds them on the right items.
#   edits-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

step "turned, cut, captions, transition, sound"
open_photo_list
click $(photo_cell 1)
settle
click 585 228                                   # the turn button beside the panel
wait_for "Bilddrehung" || stop "no dialog to turn the photo"
click_in "Bilddrehung" 206 76                   # to the right
click_in "Bilddrehung" 208 219                  # OK
wait_gone "Bilddrehung" || fail "the dialog to turn the photo stays"
caption "Am Strand"
click $(photo_cell 2)
click 585 315                                   # the cut button: the edit tab with the cut frame
sleep 1                                         # the screen keeps changing while the cut frame shows
# The frame's upper left corner, a quarter into the photo.
"$xin" drag 622 304 722 380 || fail "no drag of the cut frame"
sleep 1
picture 1-cut
click 585 315                                   # the cut button again ends cutting
click 681 749                                   # the tab "Eigenschaften"
settle
caption "Abendlicht"
click $(photo_cell 3)
click 876 574                                   # the list of transitions opens
settle
picture 2-transitions
click 812 357                                   # "Von links einschieben"
click $(photo_cell 4)
click 585 190                                   # the sound button
wait_focus "Sound" || stop "no sound dialog"
# Into the field "Sounddatei:", as a user clicks there first: keys typed while
# the new dialog is still taking over the keyboard would go astray.
click_in "Sound" 200 89
sleep 0.5
type_text "$HOME/Urlaub/Ton/meer.wav"
key Return
wait_gone "Sound" || fail "the sound dialog stays"
settle
picture 3-edited

step "undo and redo"
# The sound's mark in the fourth cell goes with the undo and comes back with the redo.
marks() { # <picture>
    local shot=$1
    set -- $(photo_cell 4)
    area "$shot" $(($1 - 62)) $(($2 + 5)) 16 40
}
with_sound=$(marks 3-edited)
click 784 100                                   # Rückgängig
settle
picture 4-undone
[ "$(marks 4-undone)" != "$with_sound" ] || fail "the undo did not take the sound away"
click 862 100                                   # Wiederholen
settle
picture 5-redone
[ "$(marks 5-redone)" = "$with_sound" ] || fail "the redo did not bring the sound back"
# The turned photo stands upright in its cell: white on both sides.
set -- $(area 5-redone 36 203 8 90)
[ "$1" -le 3 ] && [ "$2" -ge 240 ] || fail "the first photo is not shown turned"

step "saved"
save_album
item_lines 1 | grep -qxF "Caption=Am Strand" || fail "the first photo's caption is not saved"
item_lines 1 | grep -qxF "Arc=90" || fail "the first photo's turn is not saved"
item_lines 2 | grep -qxF "Caption=Abendlicht" || fail "the second photo's caption is not saved"
item_lines 2 | grep -q "^LeftCut=[1-9]" || fail "the second photo's cut is not saved"
item_lines 3 | grep -qxF "Animation=14" || fail "the third photo's transition is not saved"
item_lines 4 | grep -qxF "SoundFile=$HOME/Urlaub/Ton/meer.wav" || fail "the fourth photo's sound is not saved"
for n in 5 6 7 8 9 10; do
    [ "$(item_lines $n | grep -v '^ThumbNailIndex=')" = "$(printf 'FileName=<AlbumPhotosPath>\\bild%02d.jpg' $n)" ] ||
        fail "the album's item $n changed: $(item_lines $n)"
done

end_editor
step "end"
exit $failed
