# An exported viewer album played on a virtual screen as a user plays it,
# with none of the build's environment (only DISPLAY, HOME, PATH, and the X
# display's XAUTHORITY where one is set): the welcome window, its button, the
# title page, what the caller's step does there, Esc, the goodbye window and
# its button, after which the viewer ends with exit code 0. Sourced after
# screen-windows.sh; uses the caller's $xin (X input helper), $grab (screen
# grab tool), $shots (picture folder) and fail().
#   play_viewer_album <program> <picture name prefix> [<step on the title page>]
# Pictures: <prefix>-welcome.png, <prefix>-title.png, <prefix>-goodbye.png.
# The step is a function called with the viewer's process id and the prefix
# (viewer_show below is one).

play_viewer_album() {
    local program=$1 prefix=$2 step=${3:-} viewer n code
    # Pictures of settle and wait_change under the caller's prefix.
    local shot_prefix=$prefix
    # The notice window's button, with the window centred on the 1024 x 768 screen.
    local button_x=$(((1024 - 305) / 2 + 8 + 289 / 2))
    local button_y=$(((768 - 536) / 2 + 446 + 33 / 2))

    env -i DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} HOME="$HOME" PATH=/usr/bin:/bin \
        "$program" &
    viewer=$!

    wait_for Produkthinweis 30 || fail "no welcome window"
    "$grab" "$shots/$prefix-welcome.png" 8000 >/dev/null 2>&1 || fail "no welcome window"
    "$xin" click "$button_x" "$button_y" || fail "no click"
    wait_gone Produkthinweis || fail "the welcome window stays"
    settle
    "$grab" "$shots/$prefix-title.png" 5000 >/dev/null 2>&1 || fail "no title page"
    cmp -s "$shots/$prefix-welcome.png" "$shots/$prefix-title.png" && fail "the title page did not come"
    [ -n "$step" ] && "$step" "$viewer" "$prefix"
    "$xin" key Escape || fail "no key"
    wait_for Produkthinweis || fail "no goodbye window"
    "$grab" "$shots/$prefix-goodbye.png" 5000 >/dev/null 2>&1 || fail "no goodbye window"
    "$xin" click "$button_x" "$button_y" || fail "no click"
    for n in $(seq 50); do
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$viewer" 2>/dev/null; then
        fail "the viewer did not end after the goodbye window"
        kill "$viewer"
    fi
    wait "$viewer" 2>/dev/null
    code=$?
    [ "$code" -eq 0 ] || fail "the viewer ended with exit code $code"
}

# The show of a viewer album whose last item is a video, from its title
# page: Enter starts it at the first photo, each Space steps on (each step
# another picture: <prefix>-show-<n>.png), and the step after the video ends
# the show, back on the title page. A step for play_viewer_album:
#   viewer_show <viewer's process id> <picture name prefix> <number of items>
viewer_show() {
    local viewer=$1 prefix=$2 items=$3 n last
    "$xin" key Return || fail "no key"
    wait_for Album-Show || {
        fail "the show did not start"
        return
    }
    settle
    last=$shots/$prefix-show-1.png
    "$grab" "$last" 5000 >/dev/null 2>&1 || fail "no picture of the show"
    for n in $(seq 2 "$items"); do
        "$xin" key space || fail "no key"
        # The next item comes; a photo is drawn to its end, while the
        # video, the last item, never holds still.
        wait_change "show-$n" "show-$((n - 1))" 0 0 1024 768
        [ "$n" -lt "$items" ] && settle
        if ! kill -0 "$viewer" 2>/dev/null; then
            fail "the viewer ended during the show, at item $n"
            return
        fi
        "$grab" "$shots/$prefix-show-$n.png" 5000 >/dev/null 2>&1 || fail "no picture of item $n"
        cmp -s "$last" "$shots/$prefix-show-$n.png" && fail "the show did not step on to item $n"
        last=$shots/$prefix-show-$n.png
    done
    # A video that ended may have ended the show by itself already.
    if window_open Album-Show; then
        "$xin" key space || fail "no key"
    fi
    wait_gone Album-Show || fail "the show did not end after the video"
    kill -0 "$viewer" 2>/dev/null || fail "the viewer ended with the show"
    settle
}
