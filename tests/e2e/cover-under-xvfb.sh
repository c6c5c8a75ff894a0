#!/bin/bash
# The cover of an album: the user picks the design "Leder blau" in the list
# of designs and types a subtitle into the cover's subtitle box. The saved
# album holds the design and the subtitle; opened again, the album's title
# page shows the blue cover with the subtitle under the title.
#   cover-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

main="Italien - Tesmo Korvi"

step "design and subtitle"
start_editor "$album"
wait_for "$main" 60 || stop "the album did not open"
settle
picture 1-red
click_in "$main" 420 14                         # Bearbeiten: the tab "Titelseite" comes first
settle
click_in "$main" 42 213                         # "Leder blau" in the list "Design:"
click_in "$main" 615 508                        # the subtitle box "[Klicken Sie, um einen Untertitel einzugeben]"
sleep 0.5
type_text "Sommer 2026"
click_in "$main" 615 250                        # the cover above the title ends the typing
settle
picture 2-edited
save_album
header=$(tr -d '\r' <"$album" | sed -n '/^<Header>/,/^<\/Header>/p' | sed 's/^ *//')
for line in "Caption=Italien" "Comment=Sommer 2026" "Cover=LederBlau"; do
    echo "$header" | grep -qxF "$line" || fail "the saved album's header lacks \"$line\": $(echo "$header" | tr '\n' ' ')"
done
[ "$(grep -c '^ <Photo>' "$album")" = 11 ] || fail "the album lost items on saving"
end_editor

step "the title page opened again"
start_editor "$album"
wait_for "$main" 60 || stop "the album did not open again"
# The cover's cloth: red before, blue now.
blue_cloth() { # <picture>
    set -- $(area "$1" 60 600 200 100)
    [ "$4" -gt $(($2 + 30)) ]
}
set -- $(area 1-red 60 600 200 100)
[ "$2" -gt "$4" ] || fail "the first cover was not red: $*"
picture_until 3-title-page blue_cloth ||
    fail "the title page does not show the blue cover: $(area 3-title-page 60 600 200 100)"
# The subtitle under the title: light letters in the middle of the cover,
# where the plain cloth has only its own few shades.
set -- $(area 3-title-page 420 430 180 36)
[ "$1" -gt 40 ] || fail "the title page shows no subtitle under the title: $*"
set -- $(area 1-red 420 430 180 36)
[ "$1" -le 40 ] || fail "the title page showed a subtitle before one was typed: $*"
end_editor
step "end"
exit $failed
