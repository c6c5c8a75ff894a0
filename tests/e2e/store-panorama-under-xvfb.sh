#!/bin/bash
# A stitched panorama stored into its file: the first photo of the album is
# a picture of 40000 x 1200 pixels, wider than the editor ever draws at full
# size, turned half round in the album only. Through "Aktionen" >
# "Bearbeitungen in Datei übernehmen..." the user stores the turn into the
# original file. The file keeps all of its 40000 x 1200 pixels, now turned,
# and the album no longer turns it.
#   store-panorama-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album "1:Arc=180"

photo=$photos/bild01.jpg
# The mean colour of a part of a picture file, "<red> <green> <blue>" (the
# part cut out by another program: the file is larger than pictures the
# screen helper reads).
mean_of() { # <file> <x> <y> <width> <height>
    vips extract_area "$1" "$WORK/part.png" "$2" "$3" "$4" "$5" || return 1
    "$grab" --area "$WORK/part.png" 0 0 "$4" "$5" | cut -d' ' -f2-
}
near() { # <red> <green> <blue> <red> <green> <blue>
    local d
    for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
        [ ${d#-} -le 24 ] || return 1
    done
}

step "a panorama as the first photo"
gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=1 ! video/x-raw,width=40000,height=1200 ! \
    jpegenc quality=90 ! filesink location="$photo" || stop "no panorama made"
[ "$(picture_size "$photo")" = 40000x1200 ] || stop "the panorama is not 40000 x 1200 but $(picture_size "$photo")"
top_left=$(mean_of "$photo" 0 0 400 200)
bottom_right=$(mean_of "$photo" 39600 1000 400 200)
near $top_left $bottom_right && stop "the panorama looks the same at both ends: $top_left"

step "stored into the original file"
open_photo_list
click $(photo_cell 1)
settle
store_into_original 1-what 60
wait_file "$photo" -f 30
for n in $(seq $((100 * screen_patience))); do
    [ "$(mean_of "$photo" 0 0 400 200)" != "$top_left" ] && break
    sleep 0.3
done
settle
picture 2-stored

step "the file and the album"
[ "$(picture_size "$photo")" = 40000x1200 ] || fail "the stored panorama is not 40000 x 1200 but $(picture_size "$photo")"
now=$(mean_of "$photo" 0 0 400 200)
near $now $bottom_right || fail "the stored panorama is not turned half round: $bottom_right at its end, $now at its start"
ls "$photos"/bild01*.jpg | grep -qv "/bild01.jpg$" && fail "the edits went into another file: $(ls "$photos")"
save_album
lines=$(item_lines 1)
echo "$lines" | grep -qxF 'FileName=<AlbumPhotosPath>\bild01.jpg' || fail "the album does not name the photo: $lines"
echo "$lines" | grep -q '^Arc=[1-9]' && fail "the album keeps the turn that is now in the file: $lines"
end_editor
step "end"
exit $failed
