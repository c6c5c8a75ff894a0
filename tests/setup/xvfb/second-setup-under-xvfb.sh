#!/bin/bash
# Two setups on one product: while the installation waits on its links page,
# a second setup for the same product (the maintenance from the setup
# folder, the medium again, then the medium of the next version, which
# would remove or replace this one) says in a message of its own that a
# setup runs already, and ends when it is confirmed, leaving nothing of its
# own behind. The first setup goes on to its finish page, and the uninstall
# afterwards removes everything: no menu entry, package folder or empty key
# of the settings store stays.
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
    # The message's text onto the clipboard, once the setup has taken the key.
    text=$(copied_text) || fail "the message gives no text to copy"
    grep -qF "Für Tesmo Korvi läuft bereits ein anderes Setup." <<<"$text" ||
        fail "the message does not tell that a setup runs already: $text"
    key Return
    ended "$1"
}

"$setup" -m Korvi_3.0 &
second=$!
watch $second "the second setup for the maintenance"
refused $second refused-maintenance

# A medium's setup: its starter installs the setup program and starts it.
from_medium() { # <medium> <who> <picture name>
    "$1/instavo" || fail "the setup of $1 ended with exit status $?"
    second=
    for _ in $(seq 50); do
        second=$(pgrep -nf "^$setup -ifp $1\$")
        [ -n "$second" ] && [ "$second" != "$setup_pid" ] && break
        second=
        sleep 0.2
    done
    [ -n "$second" ] && watch $second "$2" || fail "$1 did not start a second setup"
    [ -z "$second" ] || refused $second "$3"
}
from_medium "$MEDIUM" "the second setup from the medium" refused-medium

# The next version's medium: the same product, with only its version told apart.
next=$WORK/medium-3.1
cp -al "$MEDIUM" "$next" 2>/dev/null || { rm -rf "$next"; cp -a "$MEDIUM" "$next"; }
sed -i 's/^ Version=3\.0/ Version=3.1/' "$next/setup.ini"   # a file of its own, the rest linked
grep -q "Version=3.1" "$next/setup.ini" || fail "no medium of the next version"
from_medium "$next" "the setup of the next version" refused-next-version
packages=$(dirname "$setup")/Packages
[ "$(ls "$packages")" = Korvi_3.0 ] || fail "the refused setups left in the setup's packages folder: $(ls "$packages")"

# The first setup goes on where it was.
links_to_finish
close_finish
uninstalled_whole "the setup that uninstalls"
exit $failed
