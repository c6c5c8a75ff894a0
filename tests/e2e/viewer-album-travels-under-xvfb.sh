#!/bin/bash
# An album saved as a viewer album through "Speichern unter..." > "Als
# Viewer" by the editor as the build made it, and that album played on a
# bare Debian system without the product, Qt, X libraries, GStreamer or
# fonts (tests/support/clean-root.sh): the viewer, started by another user
# inside that system (chroot) with the album read-only as on a disc, shows
# the welcome window, the title page, the show of the ten photos (the fourth
# with a sound) and the video to its end, and the goodbye window, and ends
# with exit code 0.
#   viewer-album-travels-under-xvfb.sh <build folder>
# Needs root (for chroot and mounts), debootstrap and the network the first
# time; where one of them is missing it says so and ends with exit code 77.
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/clean-root.sh"

# The viewer's start: the bare system's mounts, in a namespace of the
# viewer's own, then the chroot that runs it.
if [ "${2:-}" = --enter-root ]; then
    root=$3
    clean_root_mounts && clean_root_album "$4" || exit 1
    shift 4
    exec "$@"
fi

if [ -z "${JOURNEY_INSIDE:-}" ]; then
    clean_root_or_skip
    export CLEAN_ROOT=$root
fi
# The viewer in the bare system has no key to the display: every client may connect.
journey_screen_options=(-ac)
source "$(dirname "$0")/../support/journey.sh"
source "$support/viewer-album.sh"
journey_home album '4:SoundFile=$HOME/Urlaub/Ton/meer.wav'
unset XAUTHORITY

step "saved as a viewer album"
open_photo_list
save_as_viewer_album
end_editor

step "played on a bare system"
show_of_eleven() { viewer_show "$@" "$viewer_album/Italien.kvb"; }
viewer_root=$CLEAN_ROOT
viewer_enter=(unshare --mount --propagation private -- "$0" "$build" --enter-root "$viewer_root" "$viewer_album")
viewer_log=$shots/$shot_prefix-viewer.log
: >"$viewer_log"
play_viewer_album /album/Italien "$shot_prefix-viewer" show_of_eleven
[ $failed = 0 ] || cat "$viewer_log" >&2

step "end"
exit $failed
