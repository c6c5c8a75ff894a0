# An exported viewer album played on a virtual screen as a user plays it,
# with none of the build's environment (only DISPLAY, HOME, PATH, and the X
# display's XAUTHORITY where one is set): the welcome window, its button, the
# title page, what the caller's step does there, Esc, the goodbye window and
# its button, after which the viewer ends with exit code 0; it lives through
# every step. Sourced with screen-windows.sh and screen-script.sh.
#   play_viewer_album <program> <picture name prefix> [<step on the title page>]
# With $viewer_root set, the viewer runs inside that root (chroot), the
# program named by its path there, as the user nobody with /tmp as its home;
# $viewer_env may add variables to its environment, and what it writes to
# its error output goes to the file $viewer_log when that is set; the array
# $viewer_enter, when set, is a command that prepares the root and then runs
# its arguments (the chroot) in the same process.
# Pictures: <prefix>-welcome.png, <prefix>-title.png, <prefix>-goodbye.png.
# The step is a function called with the viewer's process id and the prefix
# (viewer_show below is one).

# Exports the sample album <name> of the build's program folder as a viewer
# album into <album folder> (made anew), as the album program's export does
# it; further arguments go to viewer_album_export. The script gets a home of
# its own in a temporary folder, gone when it ends: everything the programs
# write from now on stays there. The export runs without a screen unless
# $export_platform names Qt's platform for it (xcb: on the screen).
#   export_viewer_album <build folder> <name> <album folder> [every-type | slow <seconds>]
export_viewer_album() {
    local work
    work=$(mktemp -d) || return 1
    trap "rm -rf '$work'" EXIT
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME TESMO_CONFIG_DIR
    mkdir -p "$HOME/.config" "$HOME/.local/share"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    rm -rf "$3"
    # The export opens the sample album of the program folder, which one
    # program at a time may hold: scripts that run side by side take turns.
    QT_QPA_PLATFORM=${export_platform:-offscreen} flock "$1/tests/viewer_album_export" \
        "$1/tests/viewer_album_export" "$1/bin" "$2" "$3" "${@:4}"
}

play_viewer_album() {
    local program=$1 prefix=$2 step=${3:-} viewer
    # Pictures of settle and wait_change under the caller's prefix.
    local shot_prefix=$prefix
    # The middle of the notice window's button, in the window wherever it
    # lies (a window manager frames it).
    local button_x=$((8 + 289 / 2)) button_y=$((472 + 33 / 2))

    local -a inside=()
    local home=$HOME
    if [ -n "${viewer_root:-}" ]; then
        inside=(${viewer_enter+"${viewer_enter[@]}"} chroot --userspec=65534:65534 "$viewer_root")
        home=/tmp
    fi
    "${inside[@]}" /usr/bin/env -i DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} HOME="$home" \
        PATH=/usr/bin:/bin "${viewer_env[@]}" "$program" 2>>"${viewer_log:-/dev/stderr}" &
    viewer=$!
    watch $viewer "the viewer"

    wait_for Produkthinweis 30 || fail "no welcome window"
    "$grab" "$shots/$prefix-welcome.png" 8000 >/dev/null 2>&1 || fail "no welcome window"
    click_in Produkthinweis "$button_x" "$button_y"
    wait_gone Produkthinweis || fail "the welcome window stays"
    settle
    "$grab" "$shots/$prefix-title.png" 5000 >/dev/null 2>&1 || fail "no title page"
    cmp -s "$shots/$prefix-welcome.png" "$shots/$prefix-title.png" && fail "the title page did not come"
    [ -n "$step" ] && "$step" "$viewer" "$prefix"
    key Escape
    wait_for Produkthinweis || fail "no goodbye window"
    "$grab" "$shots/$prefix-goodbye.png" 5000 >/dev/null 2>&1 || fail "no goodbye window"
    click_in Produkthinweis "$button_x" "$button_y"
    ended $viewer 10
}

# The show of a viewer album whose last item is a video, from its title
# page: Enter starts it at the first photo, each Space steps on, and the step
# after the last video ends the show, back on the title page. Each photo
# shows on the screen with its own colours (<prefix>-show-<n>.png), and each
# video (an item of type 1) plays: its place in the middle of the screen
# changes while the screen around it holds still (<prefix>-video-<n>-<k>.png).
# A step for play_viewer_album:
#   viewer_show <viewer's process id> <picture name prefix> <album file>
viewer_show() {
    local viewer=$1 prefix=$2 album=$3 n items shot k
    local -a files videos
    mapfile -t files < <(tr -d '\r' <"$album" | sed -n 's/^  FileName=<AlbumPhotosPath>\\//p')
    # For each item: 1 when it is a video (item type 1), else 0.
    mapfile -t videos < <(tr -d '\r' <"$album" |
        awk '/^ <Photo>$/ {video = 0} /^  ItemType=1$/ {video = 1} /^ <\/Photo>$/ {print video}')
    items=${#files[@]}
    key Return
    wait_for Album-Show || {
        fail "the show did not start"
        return
    }
    for n in $(seq "$items"); do
        [ "$n" = 1 ] || key space
        if [ "${videos[n - 1]}" = 1 ]; then
            video_plays "$prefix-video-$n" || fail "the video ${files[n - 1]}, item $n, does not play in the show"
            continue
        fi
        # The photo comes through its transition: ten seconds at most.
        shot=$shots/$prefix-show-$n.png
        for _ in $(seq 20); do
            lives
            "$grab" "$shot" 5000 >/dev/null 2>&1 || fail "no picture of item $n"
            shows_photo "$shot" "${album%.kvb}_Photos/${files[n - 1]}" && settle && continue 2
            sleep 0.5
        done
        fail "the show does not show the photo ${files[n - 1]} as item $n"
    done
    # A video that ended may have ended the show by itself already.
    if window_open Album-Show; then
        key space
    fi
    wait_gone Album-Show || fail "the show did not end after the video"
    lives
    settle
}

# True when the middle of the screen shows the middle of the photo, fitted
# to the screen: in each of the nine parts of a grid over it the
# mean red, green and blue lie within 40 of the photo's own, and the screen
# shows at least a quarter as many colours there as the photo has (a panel
# of text on a plain ground in the photo's place shows far fewer).
shows_photo() { # <screen picture> <photo file>
    local screen=$1 photo=$2 w h i j a b width height fw fh
    w=$(vipsheader -f width "$photo") && h=$(vipsheader -f height "$photo") || return 1
    read -r width height <<<"$(screen_size)"
    # The photo as the screen shows it, fitted and centred.
    if [ $((w * height)) -ge $((h * width)) ]; then
        fw=$width fh=$((h * width / w))
    else
        fw=$((w * height / h)) fh=$height
    fi
    for i in 0 1 2; do
        for j in 0 1 2; do
            a=($("$grab" --area "$screen" $(((width - fw) / 2 + fw * (5 + 2 * i) / 16)) \
                $(((height - fh) / 2 + fh * (5 + 2 * j) / 16)) $((fw / 8)) $((fh / 8))))
            b=($("$grab" --area "$photo" $((w * (5 + 2 * i) / 16)) $((h * (5 + 2 * j) / 16)) $((w / 8)) $((h / 8))))
            [ ${#a[@]} = 4 ] && [ ${#b[@]} = 4 ] || return 1
            [ $((a[0] * 4)) -ge "${b[0]}" ] || return 1
            for k in 1 2 3; do
                [ $((a[k] - b[k])) -le 40 ] && [ $((b[k] - a[k])) -le 40 ] || return 1
            done
        done
    done
}

# True when a video plays at its own size, 320 x 240, in the middle of the
# screen: in a series of pictures from now on its place changes at least
# twice while the screen above it stays as it was.
video_plays() { # <picture name prefix>
    local prefix=$shots/$1 n changes=0 video above width height
    read -r width height <<<"$(screen_size)"
    video="$((width / 2 - 160)) $((height / 2 - 120)) 320 240" above="0 0 $width $((height / 2 - 144))"
    rm -f "$prefix"-[0-9]*.png
    "$grab" --series "$prefix" 25 150 >/dev/null 2>&1 || return 1
    for n in $(seq 2 25); do
        [ "$("$grab" --area "$prefix-$n.png" $video)" != "$("$grab" --area "$prefix-$((n - 1)).png" $video)" ] &&
            [ "$("$grab" --area "$prefix-$n.png" $above)" = "$("$grab" --area "$prefix-$((n - 1)).png" $above)" ] &&
            changes=$((changes + 1))
    done
    [ $changes -ge 2 ]
}
