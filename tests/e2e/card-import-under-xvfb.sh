#!/bin/bash
# Photos from a memory card: a card as a camera fills it (three photos in
# DCIM/100CAMRA, the camera's own files in MISC) is mounted under /media,
# in a mount namespace of the editor's own. Through "Hinzufügen" > "Von
# Digitalkamera" the user picks the three photos in the dialog's list and
# copies them into the album's photos folder. They arrive there unchanged,
# the card keeps them, the list shows them after the album's photos, and
# the saved album names them in the order of the card.
# The editor finds cards only among the mounted volumes: where the system
# allows no mount namespace (a chroot refuses a user's own, a container
# may refuse any) the journey is skipped with ctest's skip code 77.
#   card-import-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
own_mounts_or_skip "the card"
journey_home album

main="Italien - Tesmo Korvi"
dialog="Photos/Videos von Digitalkamera/Speicherkarte hinzufügen"
card=$WORK/card
mkdir -p "$card/DCIM/100CAMRA" "$card/MISC"
n=0
for pattern in snow circular gamut; do
    n=$((n + 1))
    gst-launch-1.0 -q videotestsrc pattern=$pattern num-buffers=1 ! video/x-raw,width=640,height=480 ! \
        jpegenc ! filesink location="$card/DCIM/100CAMRA/IMG_000$n.JPG" || stop "no photo for the card"
done
printf '[HDR]\r\n' >"$card/MISC/AUTPRINT.MRK"
[ -d /media ] || stop "no folder /media for the card"

step "the card"
# The editor sees the card as the desktop mounts it: under /media.
export card
start_editor_mounting 'mount -t tmpfs none /media && mkdir /media/KARTE && mount --bind "$card" /media/KARTE' "$album"
wait_for "$main" 60 || stop "the album did not open"
settle
click_in "$main" 420 14                         # Bearbeiten
settle
click_in "$main" 208 149                        # the tab "Photos"
settle
click_in "$main" 682 100                        # Hinzufügen
settle
click_in korvo 115 25                           # the menu's first line, "Von Digitalkamera"
wait_for "$dialog" || stop "no dialog for the camera"
# The card's files come in a list grouped by folder: DCIM/100CAMRA, then its photos.
for n in $(seq $((50 * screen_patience))); do
    picture 1-card
    set -- $(window_place "$dialog")
    set -- $(area 1-card $(($1 + 40)) $(($2 + 124)) 100 16)
    [ "$1" -gt 2 ] && break
    sleep 0.2
done
[ "$1" -gt 2 ] || stop "the dialog lists no photos of the card"
click_in "$dialog" 83 96                        # IMG_0001.JPG
set -- $(in_window "$dialog" 83 132)
click "$1" "$2" shift                           # to IMG_0003.JPG
sleep 0.5
picture 2-chosen
click_in "$dialog" 698 410                      # OK
wait_focus "Photos hinzufügen" || stop "no question how to add the photos"
key Return                                      # "Photos in Photoordner des Albums kopieren", at the end
wait_gone "Photos hinzufügen" || fail "the question stays"
for n in $(seq $((50 * screen_patience))); do
    [ -f "$photos/IMG_0003.JPG" ] && break
    sleep 0.2
done

step "the photos in the album"
for n in 1 2 3; do
    cmp -s "$card/DCIM/100CAMRA/IMG_000$n.JPG" "$photos/IMG_000$n.JPG" ||
        fail "IMG_000$n.JPG did not arrive unchanged in the album's photos folder"
    [ -f "$card/DCIM/100CAMRA/IMG_000$n.JPG" ] || fail "the card lost IMG_000$n.JPG"
done
ls "$photos" | grep -q AUTPRINT && fail "the camera's own file came into the album"
# The list shows the three after the album's photos.
shows_cards() { # <picture>
    local shot=$1 n
    for n in 12 13 14; do
        set -- $(area "$shot" $(cell_picture $n))
        [ "$1" -gt 3 ] || return 1
    done
}
picture_until 3-imported shows_cards || fail "the list does not show pictures for the card's photos"
save_album
[ "$(grep -c '^ <Photo>' "$album")" = 14 ] || fail "the saved album does not hold fourteen items"
for n in 1 2 3; do
    item_lines $((11 + n)) | grep -qxF "FileName=<AlbumPhotosPath>\\IMG_000$n.JPG" ||
        fail "item $((11 + n)) of the saved album is not IMG_000$n.JPG: $(item_lines $((11 + n)) | tr '\n' ' ')"
done
end_editor
step "end"
exit $failed
