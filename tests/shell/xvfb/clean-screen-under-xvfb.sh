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
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_screen "$build" welcome_without_bubbles
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=clean
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$support/viewer-album.sh"


# ------------------------------------------------------------ the welcome page
"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start, \"$("$xin" focus)\" has the keyboard"
settle
picture welcome
# The maker line "Photoalben für Linux" in the bottom left corner: dark on a
# light band along its whole length, whichever photo lies behind the page.
set -- $(light welcome 70 718 64 14)
[ $(($2 - $1)) -ge 120 ] || fail "the maker line hardly stands out from its ground (lightness $1 to $2)"

# ------------------------------------------------------------ the library: the info card
click 300 14                                    # Betrachten: the library to look at
settle
"$xin" move 650 10
picture view-rest
click 423 14                                    # Bearbeiten
settle
picture edit-rest
# Resting on the first book: its card slides out left of it, with the
# album's thumbnails under the texts.
"$xin" move 277 300
wait_change card edit-rest 80 240 140 280 10 || fail "no info card for the book"
settle
picture card
[ "$(colours card 100 351 113 35)" -gt 200 ] || fail "the info card shows no thumbnails"
# The mode changes: where the card was, the library shows what it shows
# when drawn anew in view mode (below the shelf list's first row, whose
# focus frame goes with the keyboard).
click 300 14                                    # Betrachten
settle
picture after-card
same view-rest after-card 0 185 240 555 || fail "the info card stays on the library after the mode changed"

# ------------------------------------------------------------ the shelf management window
click 423 14                                    # Bearbeiten
settle
click 609 90                                    # Regale verwalten
wait_for "Regale verwalten" || fail "no shelf management window"
settle
picture shelves
# The bubbles button beside "Hilfe": the same frame at its four corners, the
# icon whole inside it.
set -- $(window_place "Regale verwalten")
help_x=$(($1 + 349)) bubbles_x=$(($1 + 437)) top=$(($2 + 336)) bottom=$(($2 + 358))
for corner in "$help_x $bubbles_x $top" "$help_x $bubbles_x $bottom" \
    "$((help_x + 78)) $((bubbles_x + 22)) $top" "$((help_x + 78)) $((bubbles_x + 22)) $bottom"; do
    set -- $corner
    [ "$(area shelves $1 $3 3 3)" = "$(area shelves $2 $3 3 3)" ] ||
        fail "the bubbles button's frame is not whole at $2,$3"
done
[ "$(colours shelves $((bubbles_x + 5)) $((top + 5)) 15 15)" -gt 20 ] || fail "the bubbles button shows no icon"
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
# The tab "Als Viewer" shows the product's icon (a red album), not a
# generic grey page.
set -- $(window_place "Album speichern unter")
set -- $(area save-as $(($1 + 46)) $(($2 + 227)) 20 20)
[ $(($2 - $4)) -ge 40 ] || fail "the tab \"Als Viewer\" shows no product's icon (mean colour $2 $3 $4)"
key Escape
wait_gone "Album speichern unter" || fail "the dialog to save the album stays"
click 300 14                                    # Betrachten
settle
click 512 420                                   # the cover: the show
wait_for "Album-Show" 30 || fail "the click on the cover started no show"
settle
picture show
# The small menu button before any right click, then after one: the same
# menu both times, as a right click prepares it.
menu="0 300 440 468"
click 8 760                                     # the small menu button
wait_change show-button-menu show $menu 5 || fail "the menu button opened no menu"
settle
picture show-button-menu
key Escape
settle
"$xin" rightclick 700 200
wait_change show-right-menu show 600 100 424 600 5 || fail "the right click opened no menu"
key Escape
settle
click 8 760
wait_change show-button-menu-2 show $menu 5 || fail "the menu button opened no menu the second time"
settle
picture show-button-menu-2
same show-button-menu show-button-menu-2 $menu ||
    fail "the menu button's first menu is not the menu a right click prepares"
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
# The product's icon at the sizes a desktop asks for (the icon is the red
# album: its middle is red).
product_icon() { # <title>
    local id
    for id in $(window_ids "$1"); do
        xprop -id "$id" _NET_WM_ICON | grep -q "Icon (48 x 48)" && return 0
    done
    return 1
}
env -i DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} HOME="$HOME" PATH=/usr/bin:/bin \
    "$viewer_album/Sommerurlaub" &
viewer=$!
watch $viewer "the viewer"
wait_for Produkthinweis 30 || fail "no welcome window of the viewer"
product_icon Produkthinweis || fail "the viewer's welcome window does not carry the product's icon"
killed $viewer
# The main window: the product's icon, and no taskbar button (a utility
# window to the desktop).
main_window() {
    local id
    product_icon "Tesmo Korvi Viewer" || fail "the viewer's main window does not carry the product's icon"
    # (The program's hidden group leader window carries its name too.)
    id=$(shown_window "Tesmo Korvi Viewer") || {
        fail "the viewer shows no main window"
        return
    }
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q " = _NET_WM_WINDOW_TYPE_UTILITY" ||
        fail "the viewer's main window asks for a taskbar button: $(xprop -id "$id" _NET_WM_WINDOW_TYPE)"
}
play_viewer_album "$viewer_album/Sommerurlaub" "$shot_prefix-viewer" main_window

exit $failed
