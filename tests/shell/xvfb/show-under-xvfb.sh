#!/bin/bash
# Plays the sample album on a virtual screen as a user does: the editor
# opens the album, a click on its cover starts the show full screen, each
# click steps on, and after the last photo the show ends and the editor is
# there again. Pictures go to <build>/snapshots/show-xvfb-*.png.
#   show-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    # Settings, library and caches stay in the temporary folder: a library
    # with the sample albums, the first start already behind.
    sample_screen "$build"
fi

# ------------------------------------------------------------ on the virtual screen
shot_prefix=show-xvfb
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-script.sh"
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-windows.sh"

show_open() {
    xwininfo -root -tree 2>/dev/null | grep -q '"Album-Show"'
}

"$build/bin/korvo" "$WORK/Alben/Sommerurlaub.kvb" &
korvo=$!
watch $korvo "the editor"
wait_for "Sommerurlaub - Tesmo Korvi" 60
settle
picture cover

# The cover fills the middle of the album's page.
click 512 420                                   # the cover
for _ in $(seq $((50 * screen_patience))); do
    show_open && break
    sleep 0.2
done
show_open || fail "the click on the cover started no show"

# Four photos: each click steps on, the one after the last ends the show.
for n in 1 2 3 4; do
    settle
    show_open || fail "the show ended before photo $n"
    picture "photo-$n"
    click 512 600                               # photo $n
done
for _ in $(seq $((50 * screen_patience))); do
    show_open || break
    sleep 0.2
done
show_open && fail "the show did not end after the last photo"
picture end

killed $korvo
exit $failed
