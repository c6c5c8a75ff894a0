#!/bin/bash
# One album in two editors: the album open in a first editor is not opened
# in a second one, which says so and shows its library; the first saves as
# it would alone, and both end normally. An editor killed with the album
# open does not keep it from the next one.
#   two-editors-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

message="Tesmo Korvi 3"
lock="$library/Reisen/.Italien.klk"

step "the first editor opens the album"
open_photo_list
first=$korvo

step "the second editor is refused"
start_editor "$album"
second=$korvo
wait_for "$message" 60 || stop "the second editor says nothing about the album open in the first"
wait_focus "$message" || fail "the message does not have the keyboard"
settle
picture 1-refused
place=$(window_place "$message")
set -- $place
set -- $(area 1-refused "$1" "$2" "$3" "$4")
[ "$1" -gt 3 ] || fail "the message window shows no text"
key Return                                      # OK
wait_gone "$message" || fail "the message stays"
wait_for "Tesmo Korvi" || fail "the second editor shows no window after the message"
settle
picture 2-second-library
# The second editor shows its library: the shelves' wood, not an empty page.
set -- $(area 2-second-library 300 200 400 300)
[ "$1" -gt 3 ] || fail "the second editor shows an empty page after the message"
[ "$(xwininfo -root -tree | grep -cF '"Italien - Tesmo Korvi":')" = 1 ] ||
    fail "the album is open in two windows"

step "the second editor ends"
wait_focus "Tesmo Korvi" || fail "the second editor does not have the keyboard"
end_editor "$second" "the second editor"

step "the first editor saves"
# The window that had the keyboard is gone: a click into the first editor's
# window gives it the keyboard.
click $(photo_cell 2)
wait_focus "Italien - Tesmo Korvi" || fail "the first editor does not have the keyboard after a click into it"
caption "Vom ersten Fenster"
save_album
window_open "$message" && fail "the first editor asks before saving its own album"
item_lines 2 | grep -qxF "Caption=Vom ersten Fenster" || fail "the album file lacks the first editor's caption"
end_editor "$first" "the first editor"
[ -e "$lock" ] && fail "the lock stays beside the album after the editor ended"
item_lines 2 | grep -qxF "Caption=Vom ersten Fenster" || fail "the album file changed after the first editor saved"

step "an editor killed with the album open"
start_editor "$album"
wait_for "Italien - Tesmo Korvi" 60 || stop "the album did not open"
settle
killed "$korvo" KILL
korvo=
wait_gone "Italien - Tesmo Korvi" || fail "the killed editor's window stays"
start_editor "$album"
wait_for "Italien - Tesmo Korvi" 60 || fail "the album does not open after the editor that had it was killed"
settle
window_open "$message" && fail "the album is said to be open elsewhere after that editor was killed"
picture 3-after-kill
end_editor "$korvo" "the editor after the killed one"

step "end"
exit $failed
