#!/bin/bash
# An album saved as a viewer album into the home folder through "Speichern
# unter...", and that album played by its own viewer as a user plays it:
# the welcome window, the title page, the show of the ten photos (the
# fourth with a sound) and the video to its end, the goodbye window.
#   viewer-album-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
# The viewer album carries the viewer's runtime.
[ -n "${JOURNEY_INSIDE:-}" ] || "$(dirname "$0")/../../scripts/bundle-viewer-runtime" "$build/bin" || exit 1
source "$(dirname "$0")/../support/journey.sh"
source "$support/viewer-album.sh"
journey_home album '4:SoundFile=$HOME/Urlaub/Ton/meer.wav'

step "saved as a viewer album"
open_photo_list
click 826 145                                   # Speichern unter...
wait_for "Album speichern unter" || stop "no dialog to save the album under another name"
click_in "Album speichern unter" 56 245         # Als Viewer
wait_for "Album exportieren" || stop "the dialog does not offer the export"
click_in "Album exportieren" 268 118            # the home folder
picture 1-export
click_in "Album exportieren" 303 394            # OK
viewer_album=$HOME/Italien
# The export copies the viewer's runtime too: on a busy machine that takes a while.
for n in $(seq $((600 * screen_patience))); do
    [ -x "$viewer_album/Italien" ] && [ -f "$viewer_album/Italien.kvb" ] && break
    sleep 0.2
done
[ -x "$viewer_album/Italien" ] || stop "no viewer album in the home folder"
# Where no file manager shows the folder, the editor says where the album went.
# Its OK button lies at its bottom right, wherever the note's width puts it.
if wait_for "Tesmo Korvi 3" 30; then
    picture 2-where
    read -r _ _ note_width note_height < <(window_place "Tesmo Korvi 3")
    click_in "Tesmo Korvi 3" $((note_width - 52)) $((note_height - 23))   # OK
    wait_gone "Tesmo Korvi 3" || fail "the note on where the viewer album went stays"
fi
wait_for "Tesmo Korvi" 120 || fail "the editor is not back on its library after the export"
[ "$(ls "$viewer_album/Italien_Photos"/bild*.jpg 2>/dev/null | wc -l)" = 10 ] ||
    fail "the viewer album does not carry the ten photos"
[ -f "$viewer_album/Italien_Photos/film.avi" ] || fail "the viewer album does not carry the video"
# The sound travels in the album's photos folder, with the fourth photo.
item_lines 4 "$viewer_album/Italien.kvb" | grep -qxF 'SoundFile=<AlbumPhotosPath>\meer.wav' &&
    cmp -s "$viewer_album/Italien_Photos/meer.wav" "$HOME/Urlaub/Ton/meer.wav" ||
    fail "the viewer album does not carry the fourth photo's sound"
end_editor

step "played by the viewer"
show_of_eleven() { viewer_show "$@" "$viewer_album/Italien.kvb"; }
play_viewer_album "$viewer_album/Italien" "$shot_prefix-viewer" show_of_eleven

step "end"
exit $failed
