#!/bin/bash
# A status file that a full disk or a crash left empty, or that was deleted:
# installs the product from the medium, lets the editor's first start
# register the album files with the desktop, damages the setup's status.ini
# of the product as the row says, and starts the setup again. The setup says
# that the status is damaged (or missing) before its maintenance page (and
# only then: a whole status shows the page at once).
#   DAMAGE=empty|deleted (empty unless told)
#   AFTER=uninstall: the uninstall from the setup folder still removes every
#         installed file, desktop entry, MIME package, glob and file-type key
#         of the product, and the setup itself;
#   AFTER=medium: the medium's setup shows the maintenance page, and its
#         "Abbrechen" leaves the installed product whole: its program, menu
#         entry, uninstall entry and the setup, which then uninstalls it all.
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
case ${DAMAGE:-empty} in
empty)
    : >"$status"
    said="ist beschädigt. Setup verändert sie nicht"
    ;;
deleted)
    rm -f "$status"
    said="installiert sind, fehlt. Setup nimmt stattdessen die Dateien"
    ;;
esac
# What the installation left, to be found whole after a cancelled run.
program=$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Tesmo/Korvi/korvo' 2>/dev/null | head -1)
listing() { (cd "$HOME" && find . | grep -v '^\./\.cache' | sort; cd "$TESMO_SYSTEM_ROOT" && find . | sort); }
installed=$(listing)
store=$(cat "$HOME/.config/tesmo"/*.reg 2>/dev/null | sort)

# The message comes first, in a window of its own under the setup's title.
damage_told() {
    wait_for "$title" 30 || fail "the setup shows nothing for the damaged status"
    wait_focus "$title" || fail "the setup's first window does not get the keyboard"
    settle
    picture "damaged-message-$1"
    place=$(window_place "$title")
    set -- $place
    if [ -z "$place" ] || [ "$3x$4" = 417x385 ] || [ "$3x$4" = 417x329 ]; then
        fail "the setup's page comes without a word about the damaged status"
    else
        # The message's text onto the clipboard, once the setup has taken the key.
        text=$(copied_text) || fail "the message gives no text to copy"
        grep -qF "status.ini" <<<"$text" && grep -qF "$said" <<<"$text" ||
            fail "the message does not tell what became of the status: $text"
        key Return
    fi
}

if [ "${AFTER:-uninstall}" = medium ]; then
    # The medium's setup starts the installed one for the installed product.
    "$MEDIUM/instavo" || fail "the medium's setup ended with exit status $?"
    maintain=
    for _ in $(seq 50); do
        maintain=$(pgrep -f "^$setup -ifp" | head -1)
        [ -n "$maintain" ] && break
        sleep 0.2
    done
    [ -n "$maintain" ] && watch "$maintain" "the setup from the medium" || fail "the medium did not start the setup"
    damage_told medium
    first_page maintenance-medium 417 385
    page_click 336 352 73 25                    # Abbrechen
    ended $maintain
    # Nothing of the installed product went.
    [ -x "$program" ] || fail "the program went with the cancelled run"
    now=$(listing)
    [ "$now" = "$installed" ] || { fail "the cancelled run changed the installation:"; diff <(echo "$installed") <(echo "$now") >&2; }
    now=$(cat "$HOME/.config/tesmo"/*.reg 2>/dev/null | sort)
    [ "$now" = "$store" ] || { fail "the cancelled run changed the settings store:"; diff <(echo "$store") <(echo "$now") >&2; }
    # And the product can still be removed completely.
    maintain "the setup that uninstalls after the cancelled run"
else
    maintain "the setup that uninstalls"
fi
damage_told uninstall
# The status no longer names the medium: only the uninstall is offered, in
# the second row.
uninstall_from_setup 144
home_as_before
exit $failed
