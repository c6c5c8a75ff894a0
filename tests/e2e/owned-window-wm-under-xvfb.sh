#!/bin/bash
# A window the editor opens for its main window stays above it under a
# window manager ($SCREEN_WINDOW_MANAGER, openbox in the test): "Einstellungen"
# (from "Menü") names the main window as the one it belongs to
# (WM_TRANSIENT_FOR), and a click on the main window beside it leaves the
# settings seen on the screen, not hidden beneath the main window.
#   owned-window-wm-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Italien - Tesmo Korvi"
settings=Einstellungen

step "the settings above the main window"
open_photo_list
open_program_settings "$main"
settle
place=$(window_place "$settings") || stop "the settings are not shown"
picture 1-settings
owner=$(LC_ALL=C xprop -id "$(window_ids "$settings" | head -1)" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ {print $NF}')
window_ids "$main" | grep -qix "${owner:-none}" ||
    fail "the settings do not belong to the main window: WM_TRANSIENT_FOR is \"${owner:-not set}\", the main window $(window_ids "$main" | tr '\n' ' ')"
# A click on the main window to the left of the settings, which the window
# manager raises.
set -- $place
[ "$1" -gt 40 ] || stop "no room for a click beside the settings: $place"
click 20 $(($2 + $4 / 2))
settle
picture 2-main-clicked
same 2-main-clicked 1-settings $place ||
    fail "a click on the main window hid the settings: their place ($place) shows $(area 2-main-clicked $place), before $(area 1-settings $place)"
click_in "$settings" 358 505                    # Abbrechen
wait_gone "$settings" || fail "the program settings stay"
end_editor
step "end"
exit $failed
