#!/bin/bash
# Photos copied into an album whose photos folder lies on a read-only volume
# (the folder bound read-only onto itself, in a mount namespace of the
# editor's own). Through "Hinzufügen" > "Aus Ordner" the user chooses the
# folder ~/Urlaub and has its files copied into the album's photos folder.
# None can arrive: one message names every file with its cause, the
# read-only volume ("schreibgeschützt"), and the album stays as it was.
# The message's text is taken as a user takes it, with Ctrl+C.
# Where the system allows no mount namespace of its own the journey is
# skipped with ctest's skip code 77.
#   read-only-copy-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
own_mounts_or_skip "the read-only photos folder"
journey_home album

folders="Photos/Videos aus einem Ordner hinzufügen"
message="Tesmo Korvi 3"

step "the album, its photos folder read-only"
export photos
open_photo_list 'mount --bind "$photos" "$photos" && mount -o remount,bind,ro "$photos"'
before=$(ls "$photos")

step "the files of ~/Urlaub copied in"
click 682 100                                   # Hinzufügen
settle
click 735 192                                   # Aus Ordner
wait_for "$folders" || stop "no folder dialog"
# The home folder opens with a key; its folders are Documents and Urlaub.
click_in "$folders" 168 68
key Right
settle
click_in "$folders" 98 104                      # Urlaub
click_in "$folders" 387 380                     # OK
wait_focus "Photos hinzufügen" || stop "no question how to add the files"
key Return                                      # copy them into the album's photos folder
wait_gone "Photos hinzufügen" || fail "the question stays"

step "the message"
wait_focus "$message" 30 || stop "no message about the files that did not arrive"
sleep 0.5
picture 1-message
text=$(copied_text) || fail "the message gives no text to copy"
grep -qF "Die folgenden 11 Dateien konnten nicht in den Photoordner des Albums kopiert werden:" <<<"$text" ||
    fail "the message does not say that eleven files were not copied: $text"
for name in bild01.jpg bild02.jpg bild03.jpg bild04.jpg bild05.jpg bild06.jpg bild07.jpg bild08.jpg \
    bild09.jpg bild10.jpg film.avi; do
    grep -qF "$HOME/Urlaub/$name: Der Datenträger ist schreibgeschützt. (Fehler 30)" <<<"$text" ||
        fail "the message does not name $name with the read-only volume as its cause: $text"
done
key Return                                      # OK
wait_gone "$message" || fail "the message stays"

step "the album as it was"
settle
[ "$(ls "$photos")" = "$before" ] || fail "the read-only photos folder changed"
picture 2-album
click 300 650                                   # the keyboard back to the editor: the list's empty part
end_editor
[ "$(tr -d '\r' <"$album" | grep -c '^ <Photo>')" = 11 ] || fail "the album does not hold its eleven items"
step "end"
exit $failed
