#!/bin/bash
# The album's settings and the program's: in "Albumeinstellungen" the user
# ticks the endless show, picks the next number of photos per double page
# and types a description for the removable medium; the saved album holds
# them, and they are ticked and shown again after a restart. In
# "Einstellungen" (from "Menü") the user chooses the white background,
# lets small photos stay small and asks for the welcome page at every
# start; the settings store holds them once the editor ended, and the next
# start opens on the welcome page, with the dialog showing the choices.
#   settings-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Italien - Tesmo Korvi"
album_settings=Albumeinstellungen
program_settings=Einstellungen
store=$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg
# A check box or round button is ticked: its white middle holds the dark tick.
ticked() { # <picture> <window> <x> <y>
    local shot=$1
    set -- $(in_window "$2" "$3" "$4") 0 0
    set -- $(area "$shot" $(($1 - 2)) $(($2 - 2)) 5 5)
    [ "$2" -lt 200 ]
}
header() {
    tr -d '\r' <"$album" | sed -n '/^<Header>/,/^<\/Header>/p' | sed 's/^ *//'
}
open_album_settings() {
    click_in "$main" 690 145                    # Einstellungen...
    wait_focus "$album_settings" || stop "no album settings"
    sleep 0.5
}

step "album settings"
open_photo_list
open_album_settings
picture 1-album-settings
ticked 1-album-settings "$album_settings" 85 135 && fail "the endless show is ticked before the user ticked it"
click_in "$album_settings" 85 135               # "Endlosschleife (nach letztem Photo wieder erstes anzeigen)"
click_in "$album_settings" 296 344              # "Beschreibung für Wechselmedium:"
type_text "Urlaubs-DVD"
click_in "$album_settings" 450 69               # the list "Photos per Doppelseite:"
sleep 0.7
key Down
key Return
sleep 0.5
picture 2-album-settings-set
click_in "$album_settings" 277 422              # OK
wait_gone "$album_settings" || fail "the album settings stay"
save_album
for line in "Infinite=1" "MediumDescription=Urlaubs-DVD" "PhotosPerDoublePage=5"; do
    header | grep -qxF "$line" || fail "the saved album lacks \"$line\": $(header | tr '\n' ' ')"
done

step "program settings"
open_program_settings "$main"
picture 3-program-settings
ticked 3-program-settings "$program_settings" 377 219 && fail "the white background is chosen before the user chose it"
click_in "$program_settings" 377 219            # Hintergrundfarbe: "Weiß"
click_in "$program_settings" 81 249             # "Kleine Bilder vergrößern" off
click_in "$program_settings" 81 403             # "Bei jedem Start anzeigen" on
sleep 0.5
picture 4-program-settings-set
click_in "$program_settings" 250 505            # OK
wait_gone "$program_settings" || fail "the program settings stay"
end_editor
for line in '"BlackBG"=dword:0' '"StretchSmallPhotos"=dword:0' '"WelcomePage"=dword:1'; do
    grep -qxF "$line" "$store" || fail "the settings store lacks $line"
done

step "after a restart"
start_editor
wait_for "Tesmo Korvi" 60 || stop "the editor did not start again"
# The welcome page: its big button "Alben gestalten" on the light page.
welcome_page() { # <picture>
    set -- $(area "$1" 420 340 100 70)
    [ "$1" -gt 20 ] && [ "$2" -gt 150 ]
}
picture_until 5-restart welcome_page ||
    fail "the editor did not start on the welcome page: $(area 5-restart 420 340 100 70)"
open_program_settings "Tesmo Korvi"
picture 6-program-settings-again
ticked 6-program-settings-again "$program_settings" 377 219 || fail "the white background is not chosen after a restart"
ticked 6-program-settings-again "$program_settings" 81 249 && fail "small photos are enlarged again after a restart"
ticked 6-program-settings-again "$program_settings" 81 403 || fail "the welcome page is not asked for after a restart"
click_in "$program_settings" 358 505            # Abbrechen
wait_gone "$program_settings" || fail "the program settings stay"
end_editor
start_editor "$album"
wait_for "$main" 60 || stop "the album did not open again"
settle
click_in "$main" 420 14                         # Bearbeiten
settle
open_album_settings
picture 7-album-settings-again
ticked 7-album-settings-again "$album_settings" 85 135 || fail "the endless show is not ticked after a restart"
click_in "$album_settings" 379 422              # Abbrechen
wait_gone "$album_settings" || fail "the album settings stay"
end_editor
step "end"
exit $failed
