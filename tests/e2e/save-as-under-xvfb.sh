#!/bin/bash
# An edited album saved under a new name on its shelf, with a copy of its
# photos folder: the new album file holds the edit and names its photos in
# the new photos folder, the window's title shows the new name, and the old
# album and its photos stay as they were.
#   save-as-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

new_album=$library/Reisen/Rom.kvb
new_photos=$library/Reisen/Rom_Photos

step "an edit"
open_photo_list
as_opened=$WORK/as-opened.kvb
cp "$album" "$as_opened"
photos_before=$(cd "$photos" && ls -l --time-style=+%s)
click $(photo_cell 1)
caption "Am Strand"

step "saved under a new name"
click 826 145                                   # Speichern unter...
wait_focus "Album speichern unter" || stop "no dialog to save the album under another name"
# "In Bibliothek" is chosen, on the album's shelf, with a copy of the photos
# folder; the name field has the keyboard, the old name selected.
type_text Rom
click_in "Album speichern unter" 303 394        # OK
# The question whether the old album keeps the changes too: a small window
# of the program's name, its buttons Ja, Nein, Abbrechen in a row at its foot.
wait_focus "Tesmo Korvi" || stop "no question whether the old album keeps the changes"
picture 1-question
click_in "Tesmo Korvi" 349 76                   # Nein
wait_for "Rom - Tesmo Korvi" 30 || fail "the window's title does not show the new name"
window_open "Italien - Tesmo Korvi" && fail "the window's title still shows the old name"
wait_file "$new_album" -f || stop "no album file under the new name"
item_lines 1 "$new_album" | grep -qxF "Caption=Am Strand" || fail "the new album lacks the edit"
for n in $(seq 10); do
    name=$(printf 'bild%02d.jpg' $n)
    item_lines $n "$new_album" | grep -qxF "FileName=<AlbumPhotosPath>\\$name" || fail "the new album lacks $name"
    cmp -s "$new_photos/$name" "$photos/$name" || fail "the new photos folder lacks $name"
done
cmp -s "$new_photos/film.avi" "$photos/film.avi" || fail "the new photos folder lacks the video"

step "the old album as it was"
cmp -s "$album" "$as_opened" || fail "the old album file changed"
[ "$(cd "$photos" && ls -l --time-style=+%s)" = "$photos_before" ] || fail "the old photos folder changed"

end_editor
step "end"
exit $failed
