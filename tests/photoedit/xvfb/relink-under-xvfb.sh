#!/bin/bash
# An album whose photos folder was renamed, opened on a virtual screen as a
# user does: the editor says the photo files are missing, the user lets it
# search the photos folders of all albums, the search finds every photo in
# the renamed folder, and the album saved on closing names them there.
# Pictures go to <build>/snapshots/relink-xvfb-*.png.
#   relink-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        # The user gave the photos folder a name of their own.
        mv "$WORK/Alben/Sommerurlaub_Photos" "$WORK/Alben/Urlaub am Meer"
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-windows.sh"
shot_prefix=relink-xvfb
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-script.sh"
album=$WORK/Alben/Sommerurlaub.kvb

"$build/bin/korvo" "$album" &
korvo=$!
watch $korvo "the editor"

wait_for "Photodateien nicht gefunden" || fail "no dialog about the missing photo files"
sleep 0.5
picture not-found
# "Suchen" is the default button; the first place is the photos folders of all albums.
key Return                                      # Suchen

# The search reports in a message box titled "Tesmo Korvi".
wait_for "Tesmo Korvi" || fail "no report of the search"
sleep 0.5
picture report
key Return                                      # the report
wait_gone "Tesmo Korvi"
settle
window_open "Photodateien nicht gefunden" && fail "photo files are still missing after the search"
window_open "Photodatei nicht gefunden" && fail "a photo file is still missing after the search"
picture album

# Closing the album saves it (Ctrl+F4, then "Ja"), with the main window in
# front again: a click on the empty middle of its title bar.
click 600 14                                    # the main window
sleep 0.5
key F4 ctrl                                     # close the album
wait_for "Tesmo Korvi 3" || fail "no question whether to save"
key Return                                      # Ja
wait_gone "Tesmo Korvi 3"
within 10 grep -q "FileName=$WORK/Alben/Urlaub am Meer/" "$album"
for photo in strand.jpg sonnenuntergang.jpg; do
    grep -q "FileName=$WORK/Alben/Urlaub am Meer/$photo" "$album" ||
        fail "the album does not name $photo in the renamed folder"
done
grep -q 'FileName=<AlbumPhotosPath>' "$album" && fail "the album still names the old photos folder"

killed $korvo
exit $failed
