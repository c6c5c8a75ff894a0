#!/bin/bash
# Exports the sample album, with a background sound on its second photo and a
# video at its end, as a viewer album into <build>/viewer-album and plays that
# copy of the viewer on a virtual screen with an empty environment (only
# DISPLAY, HOME and PATH): the welcome window, the title page, the show from
# its first photo past the sound's photo and the video to its end, the page
# view above the title page, the goodbye window. The title page, the show and
# the page view each cover the whole screen without a frame, as the X server
# sees it, the title page also once the show or the page view ended; in the
# show, the ▲ button in the bottom left corner opens the menu
# a right click opens, and the photo's caption shows in the band at the
# bottom, on the screen.
# Without a window manager, or under the one $SCREEN_WINDOW_MANAGER names
# (the album then goes to <build>/viewer-album-<window manager>, the pictures
# to <build>/snapshots/viewer-<window manager>-*.png), on a screen of
# 1024 x 768 or the size $SCREEN_SIZE names (its name then ends in -<size>). Pictures go to
# <build>/snapshots/viewer-*.png; the album folder stays for anyone to carry
# to another computer.
#   viewer-album-under-xvfb.sh <build folder> <source folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source_dir=$(cd "${2:?source folder}" && pwd)
album=$build/viewer-album${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}${SCREEN_SIZE:+-$SCREEN_SIZE}
name=Gartenjahr

if [ "${3:-}" != --inside ]; then
    source "$source_dir/tests/support/viewer-album.sh"
    export_viewer_album "$build" "$name" "$album" || exit 1
    # The copy uses only what it carries: each library but the C library's
    # own resolves into its sysfiles.
    foreign=$(env -i ldd "$album/$name" | awk '/=>/ {print $3}' | grep -v "^$album/sysfiles/lib/" |
        grep -vE '/(libc|libm|libdl|libpthread|librt|libresolv|libutil|libmvec)\.so' || true)
    if [ -n "$foreign" ]; then
        echo "viewer-album-under-xvfb: the copy uses libraries it does not carry:" $foreign >&2
        exit 1
    fi
    # The display lets every client in, so the viewer needs no XAUTHORITY.
    source "$source_dir/tests/support/virtual-screen.sh"
    virtual_screen -ac -- "$0" "$build" "$source_dir" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
source "$source_dir/tests/support/screen-windows.sh"
source "$source_dir/tests/support/viewer-album.sh"
shot_prefix=viewer${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}${SCREEN_SIZE:+-$SCREEN_SIZE}
source "$source_dir/tests/support/screen-script.sh"
source "$source_dir/tests/show/xvfb/show-screen.sh"
unset XAUTHORITY

# The title page and the show tell the window manager the product's name
# (a task bar lists them by it); the show from the title page covers the
# screen as the title page does,
# its ▲ button opens the menu a right click opens (a popup menu is titled
# with the program file's name), and the first photo's caption shows in the
# band at the bottom, on the screen. Esc ends the show.
on_screen() { # <viewer's process id> <picture name prefix>
    local prefix=$2
    covers_screen "Tesmo Korvi Viewer" "the viewer's title page"
    named_as_product "Tesmo Korvi Viewer" "Tesmo Korvi Viewer" "the viewer's title page"
    key Return
    wait_for Album-Show 30 || {
        fail "Enter on the title page started no show"
        return
    }
    wait_focus Album-Show || fail "the viewer's show does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    covers_screen Album-Show "the viewer's show"
    named_as_product Album-Show "Tesmo Korvi Viewer" "the viewer's show"
    menu_button_like_right_click "$name"
    wait_focus Album-Show || fail "the viewer's show did not get the keyboard back from its menu"
    settle
    # The caption's letters (light on the band's dark ground) in the band's
    # middle, right of the ▲ button, and none cut off by the screen's edge:
    # the lowest rows show the band's ground alone.
    "$grab" "$shots/$prefix-show-caption.png" 5000 >/dev/null 2>&1 || fail "no picture of the show"
    local letters ground width height
    read -r width height <<<"$(screen_size)"
    letters=$("$grab" --light "$shots/$prefix-show-caption.png" $((width / 2 - 200)) $((height - 80)) 400 74)
    ground=$("$grab" --light "$shots/$prefix-show-caption.png" $((width / 2 - 200)) $((height - 6)) 400 6)
    set -- $letters $ground
    [ $(($2 - $1)) -ge 128 ] && [ $(($4 - $3)) -le 16 ] ||
        fail "the viewer's show does not show its caption whole in the band at its bottom: lightness $letters in the band, $ground in its lowest rows"
    key Escape
    wait_gone Album-Show || fail "Esc did not end the viewer's show"
    settle
    # The title page is back over the whole screen, above the panels again.
    covers_screen "Tesmo Korvi Viewer" "the viewer's title page after the show"
}

# The page view from the title page, its mode chosen in the title page's
# menu: Enter opens it above the title page, with the keyboard, and Esc
# brings the title page back.
pages() { # <viewer's process id> <picture name prefix>
    local prefix=$2 width height middle
    read -r width height <<<"$(screen_size)"
    # The middle of the screen, where the book lies.
    middle="$((width / 2 - 200)) $((height / 2 - 184)) 400 360"
    lives
    "$xin" rightclick $((width / 2)) $((height - 168)) || fail "no right click"
    sleep 1
    key z                                       # Seitenansicht (Zwei Seiten)
    settle
    "$grab" "$shots/$prefix-title-again.png" 5000 >/dev/null 2>&1 || fail "no picture of the title page"
    key Return
    wait_for Seitenansicht 30 || {
        fail "Enter on the title page opened no page view"
        return
    }
    wait_focus Seitenansicht || fail "the viewer's page view does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    covers_screen Seitenansicht "the viewer's page view"
    "$grab" "$shots/$prefix-pages.png" 5000 >/dev/null 2>&1 || fail "no picture of the page view"
    [ "$("$grab" --area "$shots/$prefix-pages.png" $middle)" != \
        "$("$grab" --area "$shots/$prefix-title-again.png" $middle)" ] ||
        fail "the page view is not seen above the title page"
    key Escape
    wait_gone Seitenansicht || fail "Esc did not close the viewer's page view"
    settle
    covers_screen "Tesmo Korvi Viewer" "the viewer's title page after the page view"
}
show_and_pages() {
    on_screen "$@"
    viewer_show "$@" "$album/$name.kvb"
    pages "$@"
}
play_viewer_album "$album/$name" "$shot_prefix" show_and_pages
exit $failed
