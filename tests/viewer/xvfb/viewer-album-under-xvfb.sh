#!/bin/bash
# Exports the sample album, with a background sound on its second photo and a
# video at its end, as a viewer album into <build>/viewer-album and plays that
# copy of the viewer on a virtual screen with an empty environment (only
# DISPLAY, HOME and PATH): the welcome window, the title page, the show from
# its first photo past the sound's photo and the video to its end, the page
# view above the title page, the goodbye window. Pictures go to <build>/snapshots/viewer-*.png; the album
# folder stays for anyone to carry to another computer.
#   viewer-album-under-xvfb.sh <build folder> <source folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source_dir=$(cd "${2:?source folder}" && pwd)
album=$build/viewer-album
name=Gartenjahr

if [ "${3:-}" != --inside ]; then
    "$source_dir/scripts/bundle-viewer-runtime" "$build/bin" || exit 1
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
source "$source_dir/tests/support/screen-script.sh"
unset XAUTHORITY

# The page view from the title page, its mode chosen in the title page's
# menu: Enter opens it above the title page, with the keyboard, and Esc
# brings the title page back.
pages() { # <viewer's process id> <picture name prefix>
    local prefix=$2
    lives
    "$xin" rightclick 512 600 || fail "no right click"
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
    "$grab" "$shots/$prefix-pages.png" 5000 >/dev/null 2>&1 || fail "no picture of the page view"
    [ "$("$grab" --area "$shots/$prefix-pages.png" 312 200 400 360)" != \
        "$("$grab" --area "$shots/$prefix-title-again.png" 312 200 400 360)" ] ||
        fail "the page view is not seen above the title page"
    key Escape
    wait_gone Seitenansicht || fail "Esc did not close the viewer's page view"
    settle
}
show_and_pages() {
    viewer_show "$@" "$album/$name.kvb"
    pages "$@"
}
play_viewer_album "$album/$name" viewer show_and_pages
exit $failed
