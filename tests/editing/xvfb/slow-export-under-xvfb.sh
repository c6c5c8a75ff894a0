#!/bin/bash
# A viewer export onto a slow stick, on a virtual screen: the data of each
# photo takes four seconds to reach the stick (viewer_album_export's
# "slow"). The progress window "Kopieren" comes up with the first photo and
# goes on painting while a photo is on its way: a window laid over it and
# taken away again is painted anew within a second, dark letters on a
# light ground, as the X server shows it. The export then ends whole.
#   slow-export-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
if [ "${2:-}" != --inside ]; then
    export QT_MEDIA_BACKEND=gstreamer
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
shot_prefix=slow-export
source "$(dirname "$0")/../../support/screen-script.sh"
source "$(dirname "$0")/../../support/screen-windows.sh"
source "$(dirname "$0")/../../support/viewer-album.sh"
stick=$(mktemp -d)/Stick
trap 'rm -rf "$(dirname "$stick")"' EXIT

export_platform=xcb export_viewer_album "$build" Gartenjahr "$stick" slow 4 >"$stick.out" 2>&1 &
exporting=$!
watch $exporting "the export"
wait_for Kopieren 3 || fail "no progress window \"Kopieren\" came up with the first photo"
place=$(window_place Kopieren) || fail "the progress window went before a photo was on the stick"
read -r left top width height <<<"$place"

# Dark letters on a light ground in the window, as the screen shows it.
painted() {
    window_open Kopieren || return 1
    "$grab" "$shots/$shot_prefix-anew.png" 5000 >/dev/null 2>&1 || return 1
    set -- $(light anew "$left" "$top" "$width" "$height")
    [ "${1:-255}" -lt 100 ] && [ "${2:-0}" -gt 150 ]
}
"$xin" cover "$left" "$top" "$width" "$height" 300 || fail "no window laid over the progress window"
alive $exporting || fail "the export ended before the window laid over the progress was taken away"
answers_within 1000 painted ||
    fail "the progress window was not painted anew within a second while a photo went to the stick (after $answer_took ms)"
alive $exporting || fail "the export ended before the progress window was painted anew"

ended $exporting 120
[ -x "$stick/Gartenjahr" ] && [ -f "$stick/Gartenjahr.kvb" ] ||
    fail "the viewer album is not whole: $(cat "$stick.out")"
exit $failed
