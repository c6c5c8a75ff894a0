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
#   store-photo-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
# A tone curve that lifts every value by 60 (at most 255).
lifted=$(seq 0 255 | awk '{v = $1 + 60; if (v > 255) v = 255; print v}' | paste -sd,)
journey_home album "1:Arc=90" "1:Gradation=$lifted"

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

step "stored into the original file"
open_photo_list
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
# The list shows the photo as before, turned and brighter: drawn anew from
# the stored file, its cell differs by no more than the JPEG coding.
after=$(area 3-stored $(cell_picture 1))
difference=$(($(mean $after) - $(mean $shown)))
[ ${difference#-} -le 6 ] || fail "the list shows the photo otherwise after storing: $shown -> $after"
end_editor
step "end"
exit $failed
