#!/bin/bash
# Storing the edits of a photo of 16,384 x 16,384 pixels given up: the first
# photo of the album is turned a quarter in the album only. Through
# "Aktionen" > "Bearbeitungen in Datei übernehmen..." the user stores the
# turn into the original file; the window "Speichern" shows while the photo
# is read, turned and written, and the user clicks its "Abbrechen". The
# window goes, the file stays byte for byte as it was with
# nothing written beside it, and the album keeps the turn.
#   store-cancelled-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album "1:Arc=90"

# A PNG that decodes slowly by nature (16 bits a sample with alpha, each row
# filtered against the one before), in a file of 9 MB; its name keeps the
# extension, the content tells the format.
photo=$photos/bild01.jpg
vips black "$WORK/tile16.v" 16 16 --bands 4 &&
    vips linear "$WORK/tile16.v" "$WORK/blue16.v" "1 1 1 1" "10280 10280 51400 65535" &&
    vips cast "$WORK/blue16.v" "$WORK/blue16s.v" ushort &&
    vips copy "$WORK/blue16s.v" "$WORK/blue16c.v" --interpretation rgb16 &&
    vips replicate "$WORK/blue16c.v" "$WORK/slow.png[bitdepth=16,filter=paeth,compression=1]" 1024 1024 &&
    mv "$WORK/slow.png" "$photo" ||
    stop "no big photo"
[ "$(picture_size "$photo")" = 16384x16384 ] || stop "the photo is not 16384 x 16384 but $(picture_size "$photo")"
before=$(sha1sum <"$photo")
files=$(ls -A "$photos")

step "stored into the original file"
open_photo_list
click $(photo_cell 1)
settle
store_into_original 1-what 1
wait_for "Speichern" 30 || stop "no window \"Speichern\" while the photo is stored"
picture 2-storing
click_in "Speichern" 320 97                     # Abbrechen
wait_gone "Speichern" 10 || fail "the window \"Speichern\" stays after \"Abbrechen\""
settle
picture 3-given-up

step "the photo as it was"
# A worker still writing would change the file or leave one beside it: a while to see none does.
sleep 3
[ "$(sha1sum <"$photo")" = "$before" ] || fail "the photo's file changed"
[ "$(ls -A "$photos")" = "$files" ] || fail "files were written beside the photo: $(ls -A "$photos")"
end_editor
item_lines 1 | grep -qxF "Arc=90" || fail "the album lost the photo's turn, which is in no file: $(item_lines 1)"
step "end"
exit $failed
