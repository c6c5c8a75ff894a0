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
photo_shown() { # <picture>
    set -- $(area "$1" 412 300 200 168)
    [ "$1" -gt 5 ]
}
picture_until 1-first photo_shown || fail "the show's first photo is not on the screen"
settle
picture 1-first
# The turned first photo stands upright in the middle of the screen: the
# screen's left quarter is dark.
set -- $(area 1-first 0 200 200 368)
[ "$2" -lt 40 ] && [ "$3" -lt 40 ] || fail "the show's first photo is not turned"

step "to the end"
# The video plays in the middle of the screen at its own size, 320 x 240:
# its green bar just left of the middle, black beside it, where a photo
# fills the screen's height.
video_playing() { # <picture>
    local shot=$1
    set -- $(area "$shot" 300 280 40 200)
    [ "$2" -lt 10 ] && [ "$3" -lt 10 ] && [ "$4" -lt 10 ] || return 1
    set -- $(area "$shot" 492 280 12 120)
    [ "$2" -lt 60 ] && [ "$3" -gt 150 ] && [ "$4" -lt 60 ]
}
# Every click steps on; after the ten photos and the video the show ends.
clicks=0
while window_open "Album-Show" && [ $clicks -lt 20 ]; do
    picture step-before
    click 512 600
    clicks=$((clicks + 1))
    if [ $clicks = 10 ]; then
        picture_until 2-video video_playing || fail "the show does not play the video after the ten photos"
    else
        wait_change step step-before 0 0 1024 768 5
        settle
    fi
done
window_open "Album-Show" && fail "the show did not end"
[ $clicks = 11 ] || fail "the show ended after $clicks clicks, not after its eleven items"
window_open "Italien - Tesmo Korvi" || fail "the editor is not back on the album after the show"

end_editor
step "end"
exit $failed
