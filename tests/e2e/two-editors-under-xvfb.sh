#!/bin/bash
# One album in two editors: the album open in a first editor is not opened
# in a second one, which says so and shows its library; the first saves as
# it would alone, and both end normally. An editor killed with the album
# open does not keep it from the next one. While a first editor's question
# to delete the shelf "Reisen", or its dialog to rename it, is up, a second
# editor neither makes a new album on that shelf, nor drops a book onto it,
# nor adds an album from a stick to it: it says why, the library's files
# stay as they were byte for byte and the trash stays empty.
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

# The shelf work of one editor and the second editor's refused work.
shelves="Regale verwalten"
shown_count() { # <title>: how many windows of that title are shown
    local id n=0
    for id in $(window_ids "$1"); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && n=$((n + 1))
    done
    echo $n
}
wait_count() { # <title> <count>
    local n
    for n in $(seq $((75 * screen_patience))); do
        [ "$(shown_count "$1")" = "$2" ] && return 0
        sleep 0.2
    done
    return 1
}
# Every file of the library with its content (the lock files of the holds
# and the order of the books, which showing a shelf stores, aside), and what
# the trash holds.
library_files() {
    (cd "$library" && find . -type f ! -name '.*.klk' ! -name '.*.krg' ! -name AlbOrder.lst -print0 |
        sort -z | xargs -0 sha1sum)
    find "$HOME/.local/share/Trash" -mindepth 2 2>/dev/null
}
# The second editor is told, in a message of its own over the first
# editor's windows, and the message goes with OK.
refused() { # <picture> <what>
    wait_count "$message" $((questions + 1)) || stop "the second editor is not refused $2"
    wait_focus "$message" || fail "the refusal does not have the keyboard"
    settle
    picture "$1"
    key Return                                  # OK
    wait_count "$message" "$questions" || fail "the refusal stays"
    # The window manager may give the keyboard back to the first editor's
    # question: a click into the second editor's empty shelf takes it.
    click 600 650
    wait_focus "Tesmo Korvi" || fail "the second editor does not have the keyboard"
    settle
}

# An album on a stick, to be added to the shelf.
stick=$HOME/Stick
mkdir -p "$stick"
printf '<Header>\r\n Caption=Fremd\r\n</Header>\r\n' >"$stick/Fremd.kvb"

for work in delete rename; do
    step "the first editor's shelf work: $work"
    open_library_edit
    holder=$korvo
    click_in "Tesmo Korvi" 609 95               # Regale verwalten
    wait_for "$shelves" || stop "no shelf management window"
    sleep 0.5
    if [ $work = delete ]; then
        click_in "$shelves" 405 68              # Löschen...
        sleep 0.5
        click_in "$shelves" 163 84              # the shelf "Reisen" in the tree
        wait_for "$message" || stop "no question whether to delete the shelf"
        asking=$message
    else
        click_in "$shelves" 405 100             # Umbenennen...
        sleep 0.5
        click_in "$shelves" 163 84              # the shelf "Reisen" in the tree
        wait_focus "Regal umbenennen" || stop "no dialog for the shelf's new name"
        asking="Regal umbenennen"
    fi
    questions=$(shown_count "$message")
    files_before=$(library_files)

    step "a new album on the shelf in the second editor ($work)"
    start_editor
    other=$korvo
    wait_count "Tesmo Korvi" 2 || stop "the second editor did not start"
    settle
    [ "$("$xin" at 512 400)" = "Tesmo Korvi" ] || stop "the second editor's window is not on top"
    click 420 14                                # Bearbeiten
    settle
    click 85 191                                # the shelf "Reisen" in the shelf list
    settle
    click 350 340                               # the book "Neues Album erstellen" beside "Italien"
    wait_focus "Neues Album" || stop "no dialog for the new album's name"
    type_text Neu
    key Return
    refused 4-$work-new-album "a new album on the shelf"
    window_open "Neu - Tesmo Korvi" && fail "the new album opened on the shelf"

    step "an album added to the shelf in the second editor ($work)"
    click 85 191                                # the shelf "Reisen" in the shelf list
    settle
    click 717 95                                # Album importieren
    wait_focus "Album importieren" || stop "no dialog for the album to add"
    type_text "$stick/Fremd.kvb"
    key Return
    refused 5-$work-import "an album added to the shelf"
    [ "$(library_files)" = "$files_before" ] || fail "the library's files changed: $(diff <(echo "$files_before") <(library_files))"

    step "a book dropped onto the shelf in the second editor ($work)"
    click 80 173                                # the shelf "Meine Alben"
    settle
    # The book "Sommerurlaub" down and left into the empty part of the shelf
    # list, then up onto its line "Reisen".
    drag_through 350 340 340 350 320 370 280 400 240 420 200 430 150 420 120 350 100 260 90 200 86 192 85 191
    refused 6-$work-drop "a book dropped onto the shelf"
    [ "$(library_files)" = "$files_before" ] || fail "the library's files changed: $(diff <(echo "$files_before") <(library_files))"
    end_editor "$other" "the second editor"

    step "the first editor's shelf work ends unchanged ($work)"
    click_in "$asking" 30 30                    # the question gets the keyboard
    wait_focus "$asking" || fail "the first editor's question does not get the keyboard"
    key Escape                                  # Nein, Abbrechen
    wait_gone "$asking" || fail "the first editor's question stays"
    click_in "$shelves" 405 380                 # Schließen
    wait_gone "$shelves" || fail "the shelf management stays"
    wait_focus "Tesmo Korvi" || fail "the first editor does not have the keyboard"
    end_editor "$holder" "the first editor"
    [ "$(library_files)" = "$files_before" ] || fail "the library's files changed: $(diff <(echo "$files_before") <(library_files))"
    [ -d "$library/Reisen" ] || fail "the shelf went"
    [ -z "$(find "$HOME/.local/share/Trash" -mindepth 2 2>/dev/null)" ] || fail "the trash is not empty"
    [ -z "$(find "$library" "$library/.." -maxdepth 3 -name '.*.k??')" ] || fail "lock files stay: $(find "$library" "$library/.." -maxdepth 3 -name '.*.k??')"
done

step "end"
exit $failed
