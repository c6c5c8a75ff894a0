#!/bin/bash
# F1 on three windows of the editor opens the manual on the topic of that
# window: the library, the shelf management and the dialog for a new album.
# Each time the manual shows what it shows when opened on that topic
# straight away, and the three topics differ; the manual is closed with its
# window's close button.
#   manual-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home library

manual="Handbuch zu Tesmo Korvi"
# The manual's window once its page has come: two pictures alike in a row.
# Prints "<colours> <red> <green> <blue>" of the window.
manual_window() { # <picture name>
    local n now last=
    for n in $(seq $((20 * screen_patience))); do
        sleep 0.5
        picture "$1"
        now=$(area "$1" $(window_place "$manual"))
        [ "$now" = "$last" ] && break
        last=$now
    done
    echo "$now"
}
close_manual() {
    "$xin" close "$manual" || fail "no close request for the manual's window"
    wait_gone "$manual" || fail "the manual stays"
}
declare -A seen
# The manual after F1 against the manual opened on <topic> by itself.
manual_shows() { # <topic> <picture name>
    local shown expected manuo
    wait_for "$manual" 30 || {
        fail "F1 did not open the manual ($2)"
        return
    }
    shown=$(manual_window "$2")
    close_manual
    "$build/bin/manuo" "$1" &
    manuo=$!
    watch $manuo "the manual on $1"
    wait_for "$manual" 30 || fail "the manual did not open on $1"
    expected=$(manual_window "$2-$1")
    close_manual
    ended $manuo
    [ "$shown" = "$expected" ] || fail "F1 ($2) did not show the topic $1"
    [ -z "${seen[$shown]:-}" ] || fail "F1 ($2) showed the same as F1 (${seen[$shown]})"
    seen[$shown]=$2
}

step "the library"
open_library_edit
wait_focus "Tesmo Korvi" || stop "the library does not have the keyboard, \"$("$xin" focus)\" has it"
key F1
manual_shows usage_lib_edit 1-library

step "the shelf management"
click 609 90                                    # Regale verwalten
wait_focus "Regale verwalten" || stop "no shelf management window"
key F1
manual_shows usage_editshelves 2-shelves
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || stop "the shelf management stays"

step "the dialog for a new album"
click 427 340                                   # the book "Neues Album erstellen" after the two sample albums
wait_focus "Neues Album" || stop "no dialog for a new album"
key F1
manual_shows usage_newalb 3-new-album
key Escape
wait_gone "Neues Album" || fail "the dialog for a new album stays"

end_editor
step "end"
exit $failed
