#!/bin/bash
# Every window is the product's under a window manager whose task bar lists
# the windows by the names they give it ($SCREEN_WINDOW_MANAGER, jwm in the
# test): the editor's main window and the manual tell it the product's name
# (WM_CLASS), not their program file's, and a dialog belongs to the window it
# was opened from (WM_TRANSIENT_FOR) and asks to stay out of the task bar,
# so it gets no task bar button of its own, under one that lists a dialog
# beside its owner too (fluxbox): "Regale verwalten", the dialog for a new
# shelf's name and a message box over it. Esc closes the manual.
#   product-windows-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home library

main="Tesmo Korvi"
manual="Handbuch zu Tesmo Korvi"
owner_of() { # <title>
    xprop -id "$(shown_window "$1")" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p'
}

step "the editor"
open_library_edit
named_as_product "$main" "Tesmo Korvi" "the editor's main window"

step "dialogs"
buttons=$(taskbar_buttons)
# <title> <what>: the window stays out of the task bar, and the task bar
# shows as many buttons as with the editor alone.
no_button_of_its_own() {
    out_of_taskbar "$1" "$2"
    local now n
    for n in $(seq 10); do
        now=$(taskbar_buttons)
        [ "$now" = "$buttons" ] && return 0
        sleep 0.2
    done
    fail "$2 has a task bar button of its own: $now buttons, with the editor alone $buttons"
}
click_in "$main" 609 90                         # Regale verwalten
wait_focus "Regale verwalten" || stop "no shelf management window"
transient_for "Regale verwalten" "$main" ||
    fail "the shelf management belongs to no window of the editor: WM_TRANSIENT_FOR \"$(owner_of "Regale verwalten")\""
no_button_of_its_own "Regale verwalten" "the shelf management"
click_in "Regale verwalten" 202 84              # "Neues Regal erstellen" under "Meine Alben"
wait_focus "Neues Regal" || stop "no dialog for the new shelf's name"
transient_for "Neues Regal" "Regale verwalten" ||
    fail "the dialog for the new shelf's name does not belong to the shelf management: WM_TRANSIENT_FOR \"$(owner_of "Neues Regal")\""
no_button_of_its_own "Neues Regal" "the dialog for the new shelf's name"
# A name that starts with a dot: a message box says why it cannot be one.
key a ctrl                                      # the whole proposed name
type_text .x
key Return
wait_focus "Tesmo Korvi 3" || stop "a shelf name with a leading dot was taken without a word"
transient_for "Tesmo Korvi 3" "Neues Regal" ||
    fail "the message box about the shelf's name does not belong to the dialog for it: WM_TRANSIENT_FOR \"$(owner_of "Tesmo Korvi 3")\""
no_button_of_its_own "Tesmo Korvi 3" "the message box about the shelf's name"
key Return
wait_gone "Tesmo Korvi 3" || stop "the message box about the shelf's name stays"
wait_focus "Neues Regal" || fail "the dialog for the new shelf's name did not get the keyboard back"
key Escape
wait_gone "Neues Regal" || fail "Esc did not close the dialog for the new shelf's name"
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management stays"

step "the manual"
wait_focus "$main" || fail "the editor did not get the keyboard back from the shelf management"
key F1
wait_focus "$manual" 60 || stop "F1 brought no manual with the keyboard"
named_as_product "$manual" "$manual" "the manual"
key Escape
wait_gone "$manual" || fail "Esc did not close the manual"

end_editor
step "end"
exit $failed
