#!/bin/bash
# An album saved with its button, closed without a question, and opened
# again from its book on the shelf: the saved file holds the change, and
# the list shows the photos and the saved caption again.
#   save-reopen-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

# The label under the first photo's cell, where its caption shows.
first_label() { area "$1" 22 296 118 16; }

step "saved"
open_photo_list
picture 1-opened
click $(photo_cell 1)
caption "Am Strand"
click $(photo_cell 2)
settle
picture 2-edited
[ "$(first_label 2-edited)" != "$(first_label 1-opened)" ] || fail "the list does not show the new caption"
save_album
item_lines 1 | grep -qxF "Caption=Am Strand" || fail "the saved album lacks the first photo's caption"

step "closed"
click 970 14                                    # Bibliothek
wait_for "Tesmo Korvi" || stop "the album did not close"
settle
window_open "Tesmo Korvi 3" && fail "closing the saved album asks a question"

step "opened again from its book"
click 85 191                                    # the shelf "Reisen" in the shelf list
settle                                          # the shelves slide
# "Reisen" holds two books, the album's and the one for a new album.
picture_until shelf-reisen shelf_third_place wood || fail "the shelf \"Reisen\" does not come"
click 277 340                                   # the book "Italien"
wait_for "Italien - Tesmo Korvi" || stop "the album did not open again from its book"
click 208 149                                   # the tab "Photos"
settle
picture 3-opened-again
[ "$(first_label 3-opened-again)" = "$(first_label 2-edited)" ] || fail "the list does not show the saved caption"
for cell in "36 203" "166 203" "296 203" "426 203" "36 323" "166 323" "296 323" "426 323" "36 443" "166 443"; do
    set -- $(area 3-opened-again $cell 90 90)
    [ "$1" -gt 3 ] || fail "the photo list shows no picture in the cell at $cell"
done

end_editor
step "end"
exit $failed
