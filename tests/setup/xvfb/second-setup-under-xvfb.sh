#!/bin/bash
# Two setups on one product: while the installation waits on its links page,
# a second setup for the same product (the maintenance from the setup
# folder, then the medium again) says in a message of its own that a setup
# runs already, and ends when it is confirmed. The first setup goes on to
# its finish page, and the uninstall afterwards removes everything.
#   second-setup-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/setup-screen.sh"

install_to_links

# The second setup's message, in a window of its own, ends it.
refused() { # <process id> <picture name>
    wait_for "Tesmo Setup" 30 || fail "the second setup shows no message"
    wait_focus "Tesmo Setup" || fail "the second setup's message does not get the keyboard"
    settle
    picture "$2"
    key c ctrl                                  # the message's text onto the clipboard
    text=$("$xin" clipboard) || fail "the message gives no text to copy"
    grep -qF "Für Tesmo Korvi läuft bereits ein anderes Setup." <<<"$text" ||
        fail "the message does not tell that a setup runs already: $text"
    key Return
    ended "$1"
}

"$setup" -m Korvi_3.0 &
second=$!
watch $second "the second setup for the maintenance"
refused $second refused-maintenance

"$MEDIUM/instavo" || fail "the medium's setup ended with exit status $?"
second=
for _ in $(seq 50); do
    second=$(pgrep -nf "^$setup -ifp")
    [ -n "$second" ] && [ "$second" != "$setup_pid" ] && break
    second=
    sleep 0.2
done
[ -n "$second" ] && watch $second "the second setup from the medium" || fail "the medium did not start a second setup"
[ -z "$second" ] || refused $second refused-medium

# The first setup goes on where it was.
page_click 280 280 81 25       # Fertigstellen
page finished 433 345
page_click 80 272 20 17        # Programm jetzt starten: off
close_finish
maintain "the setup that uninstalls"
uninstall_from_setup
home_as_before
exit $failed
