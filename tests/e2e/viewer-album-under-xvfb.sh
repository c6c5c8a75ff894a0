#!/bin/bash
# An album saved as a viewer album into the home folder through "Speichern
# unter...", and that album played by its own viewer as a user plays it:
# the welcome window, the title page, the show of the ten photos (the
# fourth with a sound) and the video to its end, the goodbye window.
#   viewer-album-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
source "$support/viewer-album.sh"
journey_home album '4:SoundFile=$HOME/Urlaub/Ton/meer.wav'

step "saved as a viewer album"
open_photo_list
save_as_viewer_album
end_editor

step "played by the viewer"
show_of_eleven() { viewer_show "$@" "$viewer_album/Italien.kvb"; }
play_viewer_album "$viewer_album/Italien" "$shot_prefix-viewer" show_of_eleven

step "end"
exit $failed
