#!/bin/bash
# A user without rights over the administrator's installation: root installs
# the product from the medium; then a user who may not write the system's
# folders starts the installed setup for the product's maintenance, as the
# menu entry's "Setup" action does. The setup tells the user in its own
# message that the installation belongs to the system and that the setup
# must run as administrator, and ends when that is confirmed: no page comes,
# nothing of the installation or of the settings store changes.
#   user-without-rights-under-xvfb.sh <build folder>
# Runs as root only (it takes the rights of the user "nobody"); otherwise it
# is skipped (exit status 77).
set -u

build=$(cd "${1:?build folder}" && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "$(basename "$0"): needs root, to install for the system and run as another user" >&2
    exit 77
fi
source "$(dirname "$0")/setup-screen.sh"

title="Tesmo Setup: Tesmo Korvi"
install_to_finish
close_finish

listing() { (cd "$HOME" && find . | grep -v '^\./\.cache' | sort; cd "$TESMO_SYSTEM_ROOT" && find . | sort); }
installed=$(listing)
store=$(cat "$HOME/.config/tesmo"/*.reg 2>/dev/null)

# The user's own home, runtime folder and access to the screen; the way to
# the installation is open for reading, as /opt is.
user=$WORK/user
mkdir -p "$user/run"
cp "$XAUTHORITY" "$user/auth"
chown -R 65534:65534 "$user"
chmod 700 "$user/run"
chmod 755 "$WORK"
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$user" XDG_RUNTIME_DIR="$user/run" XAUTHORITY="$user/auth" "$setup" -m Korvi_3.0 &
maintain=$!
watch $maintain "the setup of the user without rights"

# The first window of the setup: its message, or (wrongly) a page.
for _ in $(seq $((75 * screen_patience))); do
    window_open "Tesmo Setup" || window_open "$title" && break
    sleep 0.2
done
settle
picture user-first-window
if window_open "$title"; then
    fail "the setup shows a page of the installation to a user who may not change it"
    killed $maintain
else
    wait_focus "Tesmo Setup" || fail "the setup's message does not get the keyboard"
    # The message's text onto the clipboard, once the setup has taken the key.
    text=$(copied_text) || fail "the message gives no text to copy"
    for said in "Die Installation von Tesmo Korvi gehört dem System" "als Administrator" \
        "an der Installation wurde nichts verändert"; do
        grep -qF "$said" <<<"$text" || fail "the message does not say \"$said\": $text"
    done
    ! grep -qF "abgeschlossen" <<<"$text" || fail "the message calls something complete: $text"
    key Return
    ended $maintain
fi

# Nothing changed: the installation's files, the setup's records, the store.
now=$(listing)
[ "$now" = "$installed" ] || { fail "the run of the user changed the installation:"; diff <(echo "$installed") <(echo "$now") >&2; }
[ "$(cat "$HOME/.config/tesmo"/*.reg 2>/dev/null)" = "$store" ] || fail "the run of the user changed the settings store"
# Nor did the user's own home get a setup.
leftover=$(cd "$user" && find . -path ./run -prune -o -path ./auth -o -path ./.cache -prune -o -path . -o -print | sort)
[ -z "$leftover" ] || fail "the run left in the user's home: $leftover"
exit $failed
