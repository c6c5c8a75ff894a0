#!/bin/bash
# The editor ends when its window closes, also after a double click opened
# the album: in the library's edit mode ("Bearbeiten") the user double-clicks
# a book, the album opens once, and the window closed through the window
# manager ($SCREEN_WINDOW_MANAGER, openbox in the test) ends the editor with
# exit status 0: once with Alt+F4, once with the window's close box.
#   book-double-click-wm-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Tesmo Korvi"
opened="Gartenjahr - Tesmo Korvi"

# The editor on the library in its edit mode; a double click on the first
# book opens its album.
double_click_open() {
    open_library_edit
    picture_until 1-shelf shelf_third_place book || fail "the shelf does not show its two albums and the new book"
    set -- $(in_window "$main" 277 340)           # the book "Gartenjahr"
    lives
    "$xin" doubleclick "$1" "$2" || fail "no double click at $1,$2"
    wait_for "$opened" 30 || stop "the double click did not open the album"
    settle
    # Opened once: the window shows the album, not the library over it.
    window_open "$main" && fail "the library's window stays beside the album"
}

step "closed with Alt+F4"
double_click_open
picture 2-opened
key F4 alt
ended "$korvo" 15

step "closed with the close box"
double_click_open
lives
"$xin" close "$opened" || fail "no window \"$opened\" to close"
ended "$korvo" 15

step "end"
exit $failed
