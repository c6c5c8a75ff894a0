#!/bin/bash
# A status file that a full disk or a crash left empty: installs the product
# from the medium, lets the editor's first start register the album files
# with the desktop, empties the setup's status.ini of the product, and
# uninstalls from the setup folder. The setup says that the status is
# damaged before its maintenance page (and only then: a whole status shows
# the page at once), and the uninstall still removes every installed file,
# desktop entry, MIME package, glob and file-type key of the product, and
# the setup itself.
#   damaged-status-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/setup-screen.sh"

title="Tesmo Setup: Tesmo Korvi"
install_to_finish
close_finish
first_start_of_the_editor

# With the status whole, the maintenance page comes first; "Abbrechen"
# ends the setup.
maintain "the setup with a whole status"
first_page maintenance-whole 417 385
set -- $(window_place "$title")
[ "${3:-0}x${4:-0}" = 417x385 ] || fail "a window of ${3:-0}x${4:-0} comes before the maintenance page with a whole status"
page_click 336 352 73 25       # Abbrechen
ended $maintain

status=$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Packages/Korvi_3.0/status.ini' 2>/dev/null | head -1)
[ -s "$status" ] || fail "no status of the product after the installation"
: >"$status"

maintain "the setup that uninstalls"
# The message comes first, in a window of its own under the setup's title.
wait_for "$title" 30 || fail "the setup shows nothing for the damaged status"
settle
picture damaged-message
place=$(window_place "$title")
set -- $place
if [ -z "$place" ] || [ "$3x$4" = 417x385 ]; then
    fail "the maintenance page comes without a word about the damaged status"
else
    key c ctrl                                  # the message's text onto the clipboard
    text=$("$xin" clipboard) || fail "the message gives no text to copy"
    grep -qF "status.ini" <<<"$text" && grep -qF "ist beschädigt. Setup verändert sie nicht" <<<"$text" ||
        fail "the message does not tell that the status is damaged and stays: $text"
    key Return
fi
# The status no longer names the medium: only the uninstall is offered, in
# the second row.
uninstall_from_setup 144
home_as_before
exit $failed
