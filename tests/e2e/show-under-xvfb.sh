#!/bin/bash
# The album's show from the editor, to its end: the turned first photo stands
# upright on the screen, every click steps on, and after the ten photos and
# the video the show ends and the editor is back.
#   show-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album "1:Arc=90"

step "the first photo"
open_photo_list
click 958 95                                    # Album-Show starten
wait_for "Album-Show" 30 || stop "no show"
sleep 3
picture 1-first
# The turned first photo stands upright in the middle of the screen: the
# screen's left quarter is dark.
set -- $(area 1-first 0 200 200 368)
[ "$2" -lt 40 ] && [ "$3" -lt 40 ] || fail "the show's first photo is not turned"
set -- $(area 1-first 412 300 200 168)
[ "$1" -gt 5 ] || fail "the show's first photo is not on the screen"

step "to the end"
# Every click steps on; after the ten photos and the video the show ends.
clicks=0
while window_open "Album-Show" && [ $clicks -lt 20 ]; do
    click 512 600
    clicks=$((clicks + 1))
    sleep 2.5
    [ $clicks = 10 ] && picture 2-video
done
window_open "Album-Show" && fail "the show did not end"
[ $clicks = 11 ] || fail "the show ended after $clicks clicks, not after its eleven items"
kill -0 "$korvo" 2>/dev/null || stop "the editor did not survive the show"
window_open "Italien - Tesmo Korvi" || fail "the editor is not back on the album after the show"

end_editor
step "end"
exit $failed
