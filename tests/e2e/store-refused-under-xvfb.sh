#!/bin/bash
# Edits stored into the original file of a photo whose folder lies on a
# read-only volume (the folder bound read-only onto itself, in a mount
# namespace of the editor's own). The original cannot be kept aside, so it
# is not written over: a message titled with the product's name says so and
# names the cause, the read-only volume; the file stays as it was. The
# message's text is taken as a user takes it, with Ctrl+C. Where the system
# allows no mount namespace of its own the journey is skipped with ctest's
# skip code 77.
#   store-refused-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
own_mounts_or_skip "the read-only photos folder"
journey_home album "1:Arc=90"

photo=$photos/bild01.jpg
before=$(sha1sum <"$photo")

step "the album, its photos folder read-only"
export photos
open_photo_list 'mount --bind "$photos" "$photos" && mount -o remount,bind,ro "$photos"'
click $(photo_cell 1)
settle

step "stored into the original file"
store_into_original 1-what 30
wait_focus "Tesmo Korvi" 30 || fail "no message titled \"Tesmo Korvi\", \"$("$xin" focus)\" has the keyboard"
sleep 0.5
picture 2-message                               # and no window titled "korvo" beside it
text=$(copied_text) || fail "the message gives no text to copy"
grep -qF "$photo" <<<"$text" || fail "the message does not name the photo: $text"
grep -qF "konnte nicht gesichert werden und wird deshalb nicht überschrieben" <<<"$text" ||
    fail "the message does not say that the photo is not written over: $text"
grep -qF "Der Datenträger ist schreibgeschützt. (Fehler 30)" <<<"$text" ||
    fail "the message does not name the read-only volume as its cause: $text"
key Return                                      # OK
wait_gone "Tesmo Korvi" || fail "the message stays"

step "the photo as it was"
settle
[ "$(sha1sum <"$photo")" = "$before" ] || fail "the photo's file changed"
[ "$(ls -A "$photos" | grep -c original)" = 0 ] || fail "a copy was left in the photos folder: $(ls -A "$photos")"
picture 3-album
end_editor
item_lines 1 | grep -qxF "Arc=90" || fail "the album lost the photo's turn, which is in no file: $(item_lines 1)"
step "end"
exit $failed
