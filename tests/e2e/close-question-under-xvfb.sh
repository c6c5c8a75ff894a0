#!/bin/bash
# Closing an album with unsaved changes asks whether to save them, and each
# answer does what it says: "Abbrechen" keeps the album open and its file as
# it was, "Nein" (its letter N) closes it and leaves the file as it was, "Ja"
# (its letter J) saves the change and closes it. Closing an album whose photos folder holds a file
# the album no longer names offers to clean the folder up; Return there
# keeps the file (deleting takes a deliberate "Ja").
#   close-question-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

# The question is a small window of the program's name, its buttons in a row
# at its foot: Ja, Nein, Abbrechen.
question="Tesmo Korvi 3"
close_and_answer() { # <x of the answer's button in the question> | key <its letter>
    click 970 14                                # Bibliothek
    wait_focus "$question" || stop "no question whether to save the changes"
    if [ "$1" = key ]; then
        key "$2"
    else
        click_in "$question" "$1" 76
    fi
    wait_gone "$question" || fail "the question stays"
}

step "Abbrechen"
open_photo_list
as_opened=$WORK/as-opened.kvb
cp "$album" "$as_opened"
click $(photo_cell 1)
caption "Am Strand"
close_and_answer 257                            # Abbrechen
settle
window_open "Italien - Tesmo Korvi" || fail "the album closed although the answer was Abbrechen"
cmp -s "$album" "$as_opened" || fail "the album file changed although the answer was Abbrechen"

step "Nein"
close_and_answer key n                          # Nein
wait_for "Tesmo Korvi" || fail "the album did not close with the answer Nein"
window_open "Italien - Tesmo Korvi" && fail "the album stays open after the answer Nein"
cmp -s "$album" "$as_opened" || fail "the album file changed although the answer was Nein"

step "Ja"
click 85 191                                    # the shelf "Reisen" in the shelf list
settle                                          # the shelves slide
# "Reisen" holds two books, the album's and the one for a new album.
picture_until shelf-reisen shelf_third_place wood || fail "the shelf \"Reisen\" does not come"
click 277 340                                   # the book "Italien" on the shelf "Reisen"
wait_for "Italien - Tesmo Korvi" || stop "the album did not open again from its book"
click 208 149                                   # the tab "Photos"
settle
click $(photo_cell 1)
caption "Am Meer"
close_and_answer key j                          # Ja
wait_for "Tesmo Korvi" || fail "the album did not close with the answer Ja"
window_open "Italien - Tesmo Korvi" && fail "the album stays open after the answer Ja"
item_lines 1 | grep -qxF "Caption=Am Meer" || fail "the answer Ja did not save the first photo's caption"
item_lines 1 | grep -qxF "Caption=Am Strand" && fail "the answer Ja saved the discarded caption"

step "Photoordner aufräumen"
cp "$photos/bild01.jpg" "$photos/alt.jpg"
click 277 340                                   # the book "Italien" on the shelf "Reisen"
wait_for "Italien - Tesmo Korvi" || stop "the album did not open again from its book"
settle
click 970 14                                    # Bibliothek
wait_focus "Photoordner aufräumen" 30 || stop "no offer to clean up the photos folder"
picture cleanup
key Return
wait_gone "Photoordner aufräumen" || fail "Return did not close \"Photoordner aufräumen\""
wait_for "Tesmo Korvi" || fail "the album did not close after \"Photoordner aufräumen\""
cmp -s "$photos/alt.jpg" "$photos/bild01.jpg" || fail "Return in \"Photoordner aufräumen\" deleted the file"
[ -z "$(ls -A "$HOME/.local/share/Trash/files" 2>/dev/null)" ] || fail "Return in \"Photoordner aufräumen\" put files into the trash"

end_editor
step "end"
exit $failed
