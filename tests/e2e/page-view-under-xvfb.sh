#!/bin/bash
# The album in the page view: on the album's cover, the icon bar of the show
# modes rises under the mouse; its two-page view opens the album as a book,
# a click on the right-hand page turns it, and after the last page the page
# view ends. Opened again from the editing mode, the book lies where it lay.
#   page-view-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

step "the page view"
open_page_view
wait_change 2-pages 1-cover 0 0 1024 768
settle
picture 2-pages
# Two photos on a page: the right-hand page's upper photo is the third, the
# yellow checkers.
set -- $(area 2-pages 620 130 300 220)
[ "$2" -gt 90 ] && [ "$3" -gt 90 ] && [ "$4" -lt 60 ] || fail "the page view does not show the third photo on the right"
click 900 700                                   # the right-hand page turns
wait_change 3-pages-turned 2-pages 620 130 300 220
settle
picture 3-pages-turned
# Turned, it shows the seventh photo there: a dark picture.
set -- $(area 3-pages-turned 620 130 300 220)
[ "$2" -lt 40 ] && [ "$3" -lt 40 ] && [ "$4" -lt 40 ] || fail "the page did not turn to the seventh photo"
clicks=0
while window_open "Seitenansicht" && [ $clicks -lt 8 ]; do
    picture 4-before-turn
    click 900 700
    clicks=$((clicks + 1))
    wait_change 4-turning 4-before-turn 0 0 1024 768 5
    settle
done
window_open "Seitenansicht" && fail "the page view did not end after its last page"

step "the page view from the editing mode"
# The album's show mode is the two-page view now, which "Album-Show
# starten" of the editing mode opens: its book covers the screen as the one
# opened from the cover did, not the hidden cover's place.
settle
click 420 14                                    # Bearbeiten
settle
click 958 95                                    # Album-Show starten
wait_for "Seitenansicht" 30 || stop "no page view from the editing mode"
settle
picture 5-pages-from-editing
book="0 0 1024 768"
same 5-pages-from-editing 2-pages $book ||
    fail "the page view from the editing mode does not show the book the cover opened: $(area 5-pages-from-editing $book), from the cover $(area 2-pages $book)"
key Escape
wait_gone "Seitenansicht" || fail "Esc did not close the page view"

end_editor
step "end"
exit $failed
