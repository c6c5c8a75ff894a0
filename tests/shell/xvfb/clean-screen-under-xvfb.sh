#!/bin/bash
# What a new user meets first shows nothing stale and no placeholder, on a
# virtual screen, driven by real clicks and keys (the X input helper) and
# checked by what reaches the screen:
#   - the welcome page's maker line stands out from its ground;
#   - the info card of a sample album shows the album's thumbnails, and the
#     card is gone from the shelf when the mode changes: the shelf shows
#     there what a fresh drawing of it shows;
#   - the shelf management window's bubbles button shows its whole icon
#     inside the button's frame;
#   - "Speichern unter..." shows the product's icon for the viewer;
#   - the show's small menu button opens the menu prepared as a right click
#     prepares it, from the first click on;
#   - the viewer's windows carry the product's icon, and its main window has
#     no taskbar button.
# Pictures go to <build>/snapshots/clean-*.png.
#   clean-screen-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    source "$(cd "$(dirname "$0")/../../support" && pwd)/sample-home.sh"
    sample_home "$work" "$build"
    # Started on the welcome page; every help bubble counts as seen.
    sed -i 's/"WelcomePage"=dword:0/"WelcomePage"=dword:1/' "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
    {
        printf '[Software\\Tesmo\\Korvi\\HelpBubbles]\n'
        for state in $(seq 1 17); do printf '"%d"=dword:1\n' "$state"; done
    } >>"$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
    export QT_QPA_PLATFORM=xcb WORK=$work
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=clean
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$support/viewer-album.sh"

# A part of two pictures is the same (same) or not (differs).
same() { [ "$(area "$1" $3 $4 $5 $6)" = "$(area "$2" $3 $4 $5 $6)" ]; }
colours() { set -- $(area "$@"); echo "$1"; }
light() { "$grab" --light "$shots/$shot_prefix-$1.png" "$2" "$3" "$4" "$5"; }

# ------------------------------------------------------------ the welcome page
"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start, \"$("$xin" focus)\" has the keyboard"
settle
picture welcome

# ------------------------------------------------------------ the library: the info card
click 300 14                                    # Betrachten: the library to look at
settle
"$xin" move 650 10
picture view-rest
click 423 14                                    # Bearbeiten
settle
picture edit-rest
"$xin" move 277 300
sleep 3
settle
picture card
click 300 14                                    # Betrachten
settle
picture after-card

# ------------------------------------------------------------ the shelf management window
click 423 14                                    # Bearbeiten
settle
click 609 90                                    # Regale verwalten
wait_for "Regale verwalten" || fail "no shelf management window"
settle
picture shelves
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management window stays"
killed $korvo

# ------------------------------------------------------------ an album: saving it as a viewer, its show
"$build/bin/korvo" "$WORK/Alben/Sommerurlaub.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Sommerurlaub - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
settle
picture cover
click 423 14                                    # Bearbeiten
settle
click 208 149                                   # Photos
settle
click 826 145                                   # Speichern unter...
wait_for "Album speichern unter" || fail "no dialog to save the album under another name"
settle
picture save-as
key Escape
wait_gone "Album speichern unter" || fail "the dialog to save the album stays"
click 300 14                                    # Betrachten
settle
click 512 420                                   # the cover: the show
wait_for "Album-Show" 30 || fail "the click on the cover started no show"
settle
picture show
click 8 760                                     # the small menu button
sleep 1
picture show-button-menu
key Escape
sleep 1
"$xin" rightclick 512 384
sleep 1
picture show-right-menu
key Escape
sleep 1
click 8 760
sleep 1
picture show-button-menu-2
key Escape
sleep 0.5
key Escape
wait_gone "Album-Show" || fail "the show stays"
killed $korvo

# ------------------------------------------------------------ the viewer
viewer_album=$WORK/Vorfuehrung
mkdir -p "$viewer_album"
cp "$build/bin/viewer" "$viewer_album/Sommerurlaub"
cp "$build/bin/pageview.kxg" "$viewer_album/"
cp -r "$WORK/Alben/Sommerurlaub.kvb" "$WORK/Alben/Sommerurlaub_Photos" "$viewer_album/"
viewer_windows() {
    local id
    for id in $(window_ids Produkthinweis) $(window_ids "Tesmo Korvi Viewer"); do
        xprop -id "$id" WM_NAME _NET_WM_WINDOW_TYPE _NET_WM_STATE >&2
        xprop -id "$id" _NET_WM_ICON | head -c 300 >&2
    done
}
play_viewer_album "$viewer_album/Sommerurlaub" "$shot_prefix-viewer" viewer_windows

exit $failed
