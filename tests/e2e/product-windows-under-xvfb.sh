#!/bin/bash
# Every window is the product's under a window manager whose task bar lists
# the windows by the names they give it ($SCREEN_WINDOW_MANAGER, jwm in the
# test): the editor's main window and the manual tell it the product's name
# (WM_CLASS), not their program file's, and a dialog belongs to the window it
# was opened from (WM_TRANSIENT_FOR), so it gets no task bar button of its
# own. Esc closes the manual.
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
click_in "$main" 609 90                         # Regale verwalten
wait_focus "Regale verwalten" || stop "no shelf management window"
transient_for "Regale verwalten" "$main" ||
    fail "the shelf management belongs to no window of the editor: WM_TRANSIENT_FOR \"$(owner_of "Regale verwalten")\""
click_in "Regale verwalten" 202 84              # "Neues Regal erstellen" under "Meine Alben"
wait_focus "Neues Regal" || stop "no dialog for the new shelf's name"
transient_for "Neues Regal" "Regale verwalten" ||
    fail "the dialog for the new shelf's name does not belong to the shelf management: WM_TRANSIENT_FOR \"$(owner_of "Neues Regal")\""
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
