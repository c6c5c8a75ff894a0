#!/bin/bash
# An edited photo stored into its file: the first photo of the album has
# been made brighter and turned a quarter in the album only. Through
# "Aktionen" > "Bearbeitungen in Datei übernehmen..." the user stores the
# edits into the original file. The file on disk becomes the brighter,
# upright picture (600 x 800 instead of 800 x 600); the album keeps naming
# it, without the turn and the tone curve that are now in the file, and
# the list still shows the photo as before. The photo has the name its
# camera gave it, its extension in capitals: the edits go into that very file,
# none is written beside it under another spelling.
# Before that, the user gives up storing the second photo, of 16,384 x
# 16,384 pixels and turned a quarter in the album only: the window
# "Speichern" shows while it is read, turned and written, and its
# "Abbrechen" leaves the file byte for byte as it was, with nothing written
# beside it, and the album keeps the turn.
#   store-photo-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
# A tone curve that lifts every value by 60 (at most 255).
lifted=$(seq 0 255 | awk '{v = $1 + 60; if (v > 255) v = 255; print v}' | paste -sd,)
journey_home album "1:Arc=90" "1:Gradation=$lifted" "2:Arc=90"

photo=$photos/IMG_0001.JPG
mv "$photos/bild01.jpg" "$photo"
sed -i 's/\\bild01\.jpg\r$/\\IMG_0001.JPG\r/' "$album"
# "<colours> <red> <green> <blue>" of a whole picture file, and its size.
whole() { # <file>
    "$grab" --area "$1" 0 0 1600 1600
}
mean() { # <colours> <red> <green> <blue>
    echo $((($2 + $3 + $4) / 3))
}
original=$(whole "$photo")
original_size=$(picture_size "$photo")
[ "$original_size" = 800x600 ] || stop "the prepared photo is not 800 x 600 but $original_size"

# The second photo: a PNG that decodes slowly by nature (16 bits a sample
# with alpha, each row filtered against the one before), in a file of 9 MB;
# its name keeps the extension, the content tells the format.
huge=$photos/bild02.jpg
vips black "$WORK/tile16.v" 16 16 --bands 4 &&
    vips linear "$WORK/tile16.v" "$WORK/blue16.v" "1 1 1 1" "10280 10280 51400 65535" &&
    vips cast "$WORK/blue16.v" "$WORK/blue16s.v" ushort &&
    vips copy "$WORK/blue16s.v" "$WORK/blue16c.v" --interpretation rgb16 &&
    vips replicate "$WORK/blue16c.v" "$WORK/slow.png[bitdepth=16,filter=paeth,compression=1]" 1024 1024 &&
    mv "$WORK/slow.png" "$huge" ||
    stop "no big photo"
[ "$(picture_size "$huge")" = 16384x16384 ] || stop "the big photo is not 16384 x 16384 but $(picture_size "$huge")"
huge_before=$(sha1sum <"$huge")

step "storing the big photo given up"
open_photo_list
files=$(ls -A "$photos")
click $(photo_cell 2)
settle
store_into_original 0-what 1
wait_for "Speichern" 30 || stop "no window \"Speichern\" while the photo is stored"
picture 0-storing
click_in "Speichern" 320 97                     # Abbrechen
wait_gone "Speichern" 10 || fail "the window \"Speichern\" stays after \"Abbrechen\""
# A worker still writing would change the file or leave one beside it: a while to see none does.
sleep 3
[ "$(sha1sum <"$huge")" = "$huge_before" ] || fail "the big photo's file changed"
[ "$(ls -A "$photos")" = "$files" ] || fail "files were written beside the big photo: $(ls -A "$photos")"

step "stored into the original file"
click $(photo_cell 1)
settle
picture 1-edited
shown=$(area 1-edited $(cell_picture 1))
store_into_original 2-what 30                   # the turn and the brightness
for n in $(seq $((50 * screen_patience))); do
    [ "$(whole "$photo")" != "$original" ] && break
    sleep 0.2
done
settle
picture 3-stored

step "the file and the album"
now=$(whole "$photo")
[ "$(picture_size "$photo")" = 600x800 ] || fail "the stored photo is not turned upright: $(picture_size "$photo")"
[ "$(mean $now)" -gt $(($(mean $original) + 30)) ] ||
    fail "the stored photo is not brighter: $original -> $now"
[ "$(ls "$photos" | grep -ci '^img_0001')" = 1 ] || fail "the edits went into another file: $(ls "$photos")"
save_album
lines=$(item_lines 1)
echo "$lines" | grep -qxF 'FileName=<AlbumPhotosPath>\IMG_0001.JPG' || fail "the album does not name the photo: $lines"
echo "$lines" | grep -q '^Arc=[1-9]\|^Gradation=' && fail "the album keeps the edits that are now in the file: $lines"
item_lines 2 | grep -qxF "Arc=90" || fail "the album lost the big photo's turn, which is in no file: $(item_lines 2)"
# The list shows the photo as before, turned and brighter: drawn anew from
# the stored file, its cell differs by no more than the JPEG coding.
after=$(area 3-stored $(cell_picture 1))
difference=$(($(mean $after) - $(mean $shown)))
[ ${difference#-} -le 6 ] || fail "the list shows the photo otherwise after storing: $shown -> $after"
end_editor
step "end"
exit $failed
