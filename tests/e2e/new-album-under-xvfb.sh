#!/bin/bash
# A new shelf and a new album on it, and ten photos and a video brought into
# the album from a folder of the user's: the shelf's folder, the album's
# file and photos folder, and a picture in every cell of the photo list.
#   new-album-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home library

step "a new shelf"
open_library_edit
picture 1-library
click 609 90                                    # Regale verwalten
wait_for "Regale verwalten" || stop "no shelf management window"
click_in "Regale verwalten" 202 84              # "Neues Regal erstellen" under "Meine Alben"
wait_focus "Neues Regal" || stop "no dialog for the new shelf's name"
type_text Reisen
key Return
wait_gone "Neues Regal" || fail "the dialog for the new shelf stays"
wait_file "$library/Reisen" -d || fail "no folder for the new shelf"
picture 2-new-shelf
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management stays"

step "a new album"
click 85 191                                    # the shelf "Reisen" in the shelf list
settle                                          # the shelves slide
# The new shelf holds only the book for a new album.
picture_until 3-empty-shelf shelf_third_place wood || fail "the shelf \"Reisen\" does not come"
click 277 340                                   # the book "Neues Album erstellen"
wait_focus "Neues Album" || fail "no dialog for the new album's name"
type_text Italien
key Return
wait_for "Italien - Tesmo Korvi" || stop "the new album did not open"
picture 4-new-album

step "photos and a video from a folder"
click 682 100                                   # Hinzufügen
settle
click 735 192                                   # Aus Ordner
wait_for "Photos/Videos aus einem Ordner hinzufügen" || stop "no folder dialog"
# The home folder opens with a key; its folders are Documents and Urlaub.
click_in "Photos/Videos aus einem Ordner hinzufügen" 168 68
key Right
settle
click_in "Photos/Videos aus einem Ordner hinzufügen" 98 104
picture 5-folder
click_in "Photos/Videos aus einem Ordner hinzufügen" 387 380   # OK
wait_focus "Photos hinzufügen" || fail "no question how to add the files"
key Return                                      # copy them into the album's photos folder
wait_gone "Photos hinzufügen" || fail "the question stays"
count_photos() { [ "$(ls "$photos" 2>/dev/null | wc -l)" -eq 11 ]; }
within 10 count_photos || fail "the photos and the video are not in the album's photos folder"
settle
picture 6-photos
# Each photo's cell shows its picture, of many colours; the video's the
# film strip, of a few.
for cell in "36 203 4" "166 203 4" "296 203 4" "426 203 4" "36 323 4" "166 323 4" "296 323 4" "426 323 4" \
    "36 443 4" "166 443 4" "296 443 2"; do
    set -- $cell
    [ "$(area 6-photos $1 $2 90 90 | cut -d' ' -f1)" -ge $3 ] ||
        fail "the photo list shows no picture in the cell at $1,$2"
done

step "saved"
click 958 145                                   # Speichern
wait_file "$album" -f || stop "the album was not saved"
# The photos in the order of their folder, the video after them.
for n in $(seq 10); do
    [ "$(item_lines $n | grep '^FileName=')" = "$(printf 'FileName=<AlbumPhotosPath>\\bild%02d.jpg' $n)" ] ||
        fail "the album's item $n is not the photo number $n: $(item_lines $n)"
done
[ "$(item_lines 11 | grep -e '^FileName=' -e '^ItemType=' | tr '\n' ' ')" = 'FileName=<AlbumPhotosPath>\film.avi ItemType=1 ' ] ||
    fail "the album's last item is not the video: $(item_lines 11)"
[ "$(item_lines 12)" = "" ] || fail "the album holds more than eleven items"

end_editor
step "end"
exit $failed
