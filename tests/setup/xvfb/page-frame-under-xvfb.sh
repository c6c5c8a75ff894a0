#!/bin/bash
# The setup's first page under the window manager $SCREEN_WINDOW_MANAGER
# names: the page keeps its size (the window manager offers no maximise, its
# size hints hold) and carries the product's icon and name (a task bar
# lists it by its WM_CLASS). The setup program started without arguments
# meanwhile refuses in a message that carries the product's icon too. The
# close box in the page's title bar acts as the page's "Abbrechen", which
# ends the setup and takes away what it had put into the home.
#   page-frame-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
export SHOTS_PREFIX=page-frame-${SCREEN_WINDOW_MANAGER:-none}
source "$(dirname "$0")/setup-screen.sh"

title="Tesmo Setup: Tesmo Korvi"
start_from_medium
wait_for "$title" 60 || fail "no setup page"
settle
picture start
keeps_size "$title" "the setup's first page"
no_maximise "$title" "the setup's first page"
has_icon "$title" "the setup's first page"
named_as_product "$title" "Tesmo Setup" "the setup's first page"

"$setup" &
refusing=$!
watch $refusing "the setup started without arguments"
wait_for "Tesmo Setup" 60 || fail "the setup started without arguments shows no message"
wait_focus "Tesmo Setup" || fail "the setup's refusal does not get the keyboard"
settle
picture refusal
has_icon "Tesmo Setup" "the setup's refusal"
text=$(copied_text) || fail "the refusal gives no text to copy"
grep -qF "Sie können es jedoch nicht direkt starten." <<<"$text" || fail "the message is no refusal: $text"
key Return
ended $refusing
"$xin" close "$title" || fail "no window \"$title\" to close"
ended "$setup_pid"
home_as_before
exit $failed
