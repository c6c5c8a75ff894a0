#!/bin/bash
# Albums and shelves renamed, deleted and brought back from the trash: in
# the library's edit mode the user renames the sample album "Sommerurlaub"
# to "Sommer am Meer" and deletes "Gartenjahr"; in "Regale verwalten" the
# shelf "Reisen" becomes "Fernreisen" and is deleted with its album. Each
# step is checked on disk: the renamed files, the deleted ones in the
# user's trash with the place they came from. Restored from the trash as
# the desktop does it, the album stands on its shelf again and the shelf is
# back in the shelf list with its book.
#   library-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Tesmo Korvi"
shelves="Regale verwalten"
trash=$HOME/.local/share/Trash
# The second line of the shelf list, under "Meine Alben": a shelf's name
# on white, or white alone.
second_shelf() { # <picture>: shelf or none
    set -- $(area "$1" 40 183 120 16)
    [ "$1" -gt 3 ] && echo shelf || echo none
}
trashed() { # <name>: in the trash, with an info naming where it was
    local info=$trash/info/$1.trashinfo
    [ -e "$trash/files/$1" ] || fail "$1 is not in the trash"
    grep -qxF "Path=${library// /%20}/$1" "$info" 2>/dev/null ||
        fail "the trash does not tell where $1 was: $(cat "$info" 2>/dev/null)"
}
# Brought back as the desktop's trash does: to the place its info names.
restore() { # <name>
    local from
    from=$(sed -n 's/^Path=//p' "$trash/info/$1.trashinfo" | sed 's/%20/ /g')
    mv "$trash/files/$1" "$from" && rm "$trash/info/$1.trashinfo" || fail "$1 could not be restored"
}
shelf_window() {
    click_in "$main" 609 95                     # Regale verwalten
    wait_for "$shelves" || stop "no shelf management window"
    sleep 0.5
}

step "an album renamed"
open_library_edit
picture_until 1-shelf shelf_third_place book || fail "the shelf does not show its two albums and the new book"
click_in "$main" 393 95                         # Album umbenennen
sleep 0.5
click_in "$main" 350 340                        # the book "Sommerurlaub"
wait_focus "Album umbenennen" || stop "no dialog for the album's new name"
key a ctrl
type_text "Sommer am Meer"
key Return
wait_gone "Album umbenennen" || fail "the dialog for the new name stays"
wait_file "$library/Sommer am Meer.kvb" -f || fail "the album file was not renamed"
# The photos folder follows the album file.
wait_file "$library/Sommer am Meer_Photos/strand.jpg" -f || fail "the photos folder was not renamed with the album"
[ -e "$library/Sommerurlaub.kvb" ] || [ -e "$library/Sommerurlaub_Photos" ] && fail "the old name stays on disk"

step "an album deleted and restored"
click_in "$main" 501 95                         # Album löschen
sleep 0.5
click_in "$main" 277 340                        # the book "Gartenjahr"
wait_for "Album löschen" || stop "no question whether to delete the album"
click_in "Album löschen" 268 163                # Ja: into the trash
wait_gone "Album löschen" || fail "the question stays"
off_disk() { [ ! -e "$library/Gartenjahr.kvb" ] && [ ! -e "$library/Gartenjahr_Photos" ]; }
within 10 off_disk || fail "the deleted album stays on disk"
trashed Gartenjahr.kvb
trashed Gartenjahr_Photos
picture_until 2-deleted shelf_third_place wood || fail "the shelf still shows the deleted album"
restore Gartenjahr.kvb
restore Gartenjahr_Photos
# The shelf is read again when the user comes back to it.
click_in "$main" 85 191                         # the shelf "Reisen"
settle
click_in "$main" 80 173                         # the shelf "Meine Alben"
picture_until 3-restored shelf_third_place book || fail "the shelf does not show the restored album"

step "a shelf renamed"
shelf_window
click_in "$shelves" 405 100                     # Umbenennen...
sleep 0.5
click_in "$shelves" 163 84                      # the shelf "Reisen" in the tree
wait_focus "Regal umbenennen" || stop "no dialog for the shelf's new name"
key a ctrl
type_text Fernreisen
key Return
wait_gone "Regal umbenennen" || fail "the dialog for the shelf's new name stays"
wait_file "$library/Fernreisen/Italien.kvb" -f || fail "the shelf's folder was not renamed with its album"
[ -e "$library/Reisen" ] && fail "the shelf's old folder stays"

step "a shelf deleted and restored"
click_in "$shelves" 405 68                      # Löschen...
sleep 0.5
click_in "$shelves" 163 84                      # the shelf "Fernreisen"
wait_for "Tesmo Korvi 3" || stop "no question whether to delete the shelf"
click_in "Tesmo Korvi 3" 362 90                 # Ja
wait_gone "Tesmo Korvi 3" || fail "the question stays"
within 10 test ! -e "$library/Fernreisen" || fail "the deleted shelf stays on disk"
[ -f "$trash/files/Fernreisen/Italien.kvb" ] || fail "the deleted shelf's album is not in the trash"
trashed Fernreisen
click_in "$shelves" 405 380                     # Schließen
wait_gone "$shelves" || fail "the shelf management stays"
settle
picture 4-shelf-deleted
[ "$(second_shelf 4-shelf-deleted)" = none ] || fail "the shelf list still shows the deleted shelf"
restore Fernreisen
# The shelf list is read again with the shelf management window.
shelf_window
click_in "$shelves" 405 380                     # Schließen
wait_gone "$shelves" || fail "the shelf management stays"
settle
picture 5-shelf-restored
[ "$(second_shelf 5-shelf-restored)" = shelf ] || fail "the shelf list does not show the restored shelf"
click_in "$main" 85 191                         # the shelf "Fernreisen"
settle
picture 6-restored-shelf
set -- $(area 6-restored-shelf 250 250 50 160)
[ "$3" -lt 90 ] || fail "the restored shelf shows no book for its album"
end_editor
step "end"
exit $failed
