#!/bin/bash
# Clicks on a video while it plays, on a virtual screen without a window
# manager or, with $SCREEN_WINDOW_MANAGER set, under that window manager,
# given by real clicks and keys (the X input helper) and checked by what the
# X server shows, in the editor's show and page view and in the show of an
# exported viewer album:
#   - in the show, a left click on the playing video steps on, as on a
#     photo, and Esc then ends the show within half a second;
#   - a right click on it opens the show's menu; Esc closes the menu, and
#     Esc again ends the show within half a second: the click took none of
#     the show's keys;
#   - on a page of the page view, a click on the video's box plays it there
#     with the box's caption whole beneath it, and a second click on the
#     playing video stops it;
#   - in the viewer's show, the right click and the two Escs as in the
#     editor's, and a left click on the playing video, the album's last
#     item, steps on past it: the show ends.
# The video lasts a minute: each check is over long before it could end.
# Every program must live through it all, the viewer ending with exit code 0.
# Pictures go to <build>/snapshots/video-click[-<window manager>]-*.png.
#   video-click-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
support=$(cd "$(dirname "$0")/../../support" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$support/virtual-screen.sh"
    source "$support/viewer-album.sh"
    sample_additions() {
        # A photo, a video of a minute (a ball moving at its own size of
        # 320 x 240, as cameras write it: motion JPEG in AVI) and a photo,
        # each staying until the user steps on.
        local name
        film_album "$WORK" "" 600 10 || return 1
        # The sample album as a viewer album, its video (the last item)
        # lasting the minute too. The export runs in a home of its own.
        (export_viewer_album "$build" Gartenjahr "$WORK/viewer") || return 1
        for name in "$WORK"/viewer/Gartenjahr_Photos/*.avi; do
            cp "$WORK/Alben/Film_Photos/film.avi" "$name" || return 1
        done
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
shot_prefix=video-click${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$support/viewer-album.sh"
source "$(dirname "$0")/show-screen.sh"
read -r width height <<<"$(screen_size)"
middle="$((width / 2)) $((height / 2))"
cover="$((width / 2)) $((height * 420 / 768))"
film=$WORK/Alben/Film_Photos

# The show from the cover, Right onto the video, which plays.
show_on_video() { # <picture name>
    click $cover
    wait_for "Album-Show" 30 || fail "the click on the cover started no show"
    wait_focus "Album-Show" || fail "the show does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    key Right
    video_plays "$shot_prefix-$1" || fail "the video does not play in the show"
}

# ------------------------------------------------------------ the editor's show
"$build/bin/korvo" "$WORK/Alben/Film.kvb" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Film - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
settle

show_on_video left-video
click $middle
stepped=
for n in $(seq $((10 * screen_patience))); do
    picture left-clicked
    shows_photo "$shots/$shot_prefix-left-clicked.png" "$film/nachher.jpg" && stepped=1 && break
    sleep 0.5
done
[ -n "$stepped" ] || fail "a left click on the playing video did not step on to the next photo"
esc_ends_show "after a left click on the playing video"
wait_focus "Film - Tesmo Korvi" || fail "the editor did not get the keyboard back from the show"
settle

show_on_video right-video
"$xin" rightclick $middle || fail "no right click on the video"
wait_for korvo 10 || fail "a right click on the playing video opened no menu"
key Escape
wait_gone korvo || fail "Esc did not close the show's menu"
esc_ends_show "after a right click on the playing video and its menu"
wait_focus "Film - Tesmo Korvi" || fail "the editor did not get the keyboard back from the show"
settle

# ------------------------------------------------------------ the page view
# Opened from the show on its first photo.
click $cover
wait_for "Album-Show" 30 || fail "the click on the cover started no show"
wait_focus "Album-Show" || fail "the show does not have the keyboard, \"$("$xin" focus)\" has it"
settle
page_view_from_show
picture page
# The video's box on the left page, its caption beneath it (the book fills
# the screen: its places grow with it).
box="$((67 * width / 1024)) $((421 * height / 768)) $((334 * width / 1024)) $((224 * height / 768))"
caption="$((67 * width / 1024)) $((655 * height / 768)) $((334 * width / 1024)) $((40 * height / 768))"
at="$((234 * width / 1024)) $((533 * height / 768))"
rm -f "$shots"/$shot_prefix-page-video-* "$shots/$shot_prefix-page-video-ready"
"$grab" --changes "$shots/$shot_prefix-page-video" $box 3 $((20 * screen_patience)) >"$WORK/page-video" &
watcher=$!
for n in $(seq $((50 * screen_patience))); do
    [ -f "$shots/$shot_prefix-page-video-ready" ] && break
    sleep 0.1
done
click $at
wait $watcher || fail "no pictures of the video on the page"
read -r changes _ <"$WORK/page-video"
[ "${changes:-0}" -ge 3 ] || fail "a click on the video's box did not play it: the box changed ${changes:-0} times"
picture page-playing
same page-playing page $caption ||
    fail "the caption beneath the video changed while it plays: $(area page $caption) before, $(area page-playing $caption) now (colours, mean red, green, blue)"
click $at
# Stopped, the box holds still: two pictures a second apart the same.
still=
for n in $(seq $((5 * screen_patience))); do
    picture page-stopped
    sleep 1
    picture page-still
    same page-stopped page-still $box && still=1 && break
done
[ -n "$still" ] || fail "a second click on the playing video did not stop it"
key Escape
wait_gone Seitenansicht || fail "Esc did not close the page view"
wait_focus "Film - Tesmo Korvi" || fail "the editor did not get the keyboard back from the page view"
killed $korvo

# ------------------------------------------------------------ the viewer's show
# From the title page, Enter starts the show and End goes onto the video.
viewer_on_video() { # <picture name>
    key Return
    wait_for Album-Show 30 || fail "Enter on the viewer's title page started no show"
    wait_focus Album-Show || fail "the viewer's show does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    key End
    video_plays "$shot_prefix-$1" || fail "the video does not play in the viewer's show"
}
clicks_in_viewer() { # <viewer's process id> <picture name prefix>
    viewer_on_video viewer-right-video
    "$xin" rightclick $middle || fail "no right click on the video"
    wait_for Gartenjahr 10 || fail "a right click on the playing video opened no menu in the viewer's show"
    key Escape
    wait_gone Gartenjahr || fail "Esc did not close the viewer's show menu"
    esc_ends_show "in the viewer after a right click on the playing video and its menu"
    wait_focus "Tesmo Korvi Viewer" || fail "the title page did not get the keyboard back from the show"
    settle
    viewer_on_video viewer-left-video
    click $middle
    wait_gone Album-Show 5 || fail "a left click on the playing video, the last item, did not step on past it"
    wait_focus "Tesmo Korvi Viewer" || fail "the title page did not get the keyboard back from the show"
    settle
}
play_viewer_album "$WORK/viewer/Gartenjahr" "$shot_prefix-viewer" clicks_in_viewer

wait
# What the editor said, for a failed check.
[ $failed = 0 ] || tail -n 30 "$WORK/korvo.log" >&2

exit $failed
