#!/bin/bash
# A book dragged to another shelf: in the library's edit mode the user
# takes the book "Sommerurlaub" from the shelf "Meine Alben" and drags it,
# across the empty part of the shelf list, onto the shelf "Reisen" in the
# list. The album's file and photos folder move into the folder of
# "Reisen"; the shelf "Reisen" comes up with the book beside "Italien",
# "Meine Alben" keeps only "Gartenjahr", and the book opens the album with
# its photos from the new place.
#   book-drag-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Tesmo Korvi"

step "the drag"
open_library_edit
picture 1-shelf
# From the book "Sommerurlaub" down and left into the empty part of the
# shelf list, then up onto its line "Reisen".
drag_through 350 340 340 350 320 370 280 400 240 420 200 430 150 420 120 350 100 260 90 200 86 192 85 191
wait_file "$library/Reisen/Sommerurlaub.kvb" -f || stop "the album file did not move to the shelf \"Reisen\""
# The photos folder follows the album file.
wait_file "$library/Reisen/Sommerurlaub_Photos/strand.jpg" -f || fail "the photos folder did not move with the album"
[ -e "$library/Sommerurlaub.kvb" ] || [ -e "$library/Sommerurlaub_Photos" ] && fail "the album stays on its old shelf"
[ -f "$library/Gartenjahr.kvb" ] || fail "the other album left its shelf"

step "the shelves"
# The shelf "Reisen" comes up: "Italien", the dragged book, the new book.
picture_until 2-reisen shelf_third_place book || fail "the shelf \"Reisen\" does not show the dragged book"
click_in "$main" 80 173                         # the shelf "Meine Alben"
settle                                          # the shelves slide
picture_until 3-meine-alben shelf_third_place wood || fail "the shelf \"Meine Alben\" still shows the dragged book"
click_in "$main" 85 191                         # the shelf "Reisen"
settle
click_in "$main" 350 340                        # the book "Sommerurlaub", second on it
wait_for "Sommerurlaub - Tesmo Korvi" 30 || stop "the moved album does not open from its book"
settle
click_in "Sommerurlaub - Tesmo Korvi" 420 14    # Bearbeiten
settle
click_in "Sommerurlaub - Tesmo Korvi" 208 149   # the tab "Photos"
settle
picture 4-photos
for n in 1 2; do
    set -- $(area 4-photos $(cell_picture $n))
    [ "$1" -gt 3 ] || fail "the moved album shows no picture for its item $n"
done
# Its photo list made the small pictures of its photos, a change: saved in
# its new place, the album keeps its items.
album=$library/Reisen/Sommerurlaub.kvb
save_album
item_lines 1 | grep -qxF "Caption=Der erste Morgen am Strand" ||
    fail "the album saved in its new place lost its first item: $(item_lines 1 | tr '\n' ' ')"
end_editor
step "end"
exit $failed
