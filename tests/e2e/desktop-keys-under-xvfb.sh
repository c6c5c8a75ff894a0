#!/bin/bash
# The desktop's keys in the album's editing mode: a caption typed into the
# property panel is taken back by Strg+Z and brought back by Strg+Y, and
# Strg+S saves the album each time, as its "Speichern" does.
#   desktop-keys-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

# Strg+S, waiting until the album file changed; then the first item's caption line.
saved_caption() {
    local before n
    before=$(date -r "$album" +%s.%N)
    key s ctrl
    for n in $(seq $((50 * screen_patience))); do
        if [ "$(date -r "$album" +%s.%N)" != "$before" ]; then
            item_lines 1 | grep '^Caption='
            return 0
        fi
        sleep 0.2
    done
    fail "Strg+S did not save the album"
}

step "a caption typed"
open_photo_list
click $(photo_cell 1)
settle
caption "Am Gipfel"
click $(photo_cell 2)                           # the keyboard leaves the caption box
settle
picture 1-caption
[ "$(saved_caption)" = "Caption=Am Gipfel" ] || fail "Strg+S did not save the caption"

step "Strg+Z"
key z ctrl
settle
picture 2-undone
[ "$(saved_caption)" = "" ] || fail "Strg+Z did not take the caption back"

step "Strg+Y"
key y ctrl
settle
picture 3-redone
[ "$(saved_caption)" = "Caption=Am Gipfel" ] || fail "Strg+Y did not bring the caption back"

end_editor
step "end"
exit $failed
