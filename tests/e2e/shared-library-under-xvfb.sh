#!/bin/bash
# The first start from a program folder the user may write to (a copy of the
# build's, as a personal install is one): "für alle Benutzer" puts the
# library into the system's folder for all users' data, open to them all,
# with the sample albums, and never into the program folder; the editor ends
# with that library named in its settings.
#   shared-library-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home fresh

# The system's folders of the journey's own: nothing goes to the real /var.
export TESMO_SYSTEM_ROOT=$WORK/system
mkdir -p "$TESMO_SYSTEM_ROOT"
shared="$TESMO_SYSTEM_ROOT/var/local/Tesmo/Meine Alben"
program=$WORK/Programm
cp -r "$build/bin" "$program" || stop "no copy of the program folder"

step "the library for all users"
"$program/korvo" 2>>"$WORK/korvo.log" &
korvo=$!
watch "$korvo" "the editor"
wait_for "Willkommen bei Tesmo Korvi" 60 || stop "no welcome dialog on the first start"
sleep 0.5
click_in "Willkommen bei Tesmo Korvi" 200 187   # the list of places: its first line
key Down                                        # the second: "für alle Benutzer"
picture 1-welcome
click_in "Willkommen bei Tesmo Korvi" 500 397   # OK
wait_focus "Visuelle Effekte" 60 || fail "no choice of the visual effects after the library"
for name in Sommerurlaub Gartenjahr; do
    [ -f "$shared/$name.kvb" ] || fail "the shared library has no sample album $name"
done
[ -e "$program/Meine Alben" ] && fail "the library lies in the program folder: $(ls "$program/Meine Alben")"
[ "$(stat -c %a "$shared" 2>/dev/null)" = 1777 ] ||
    fail "the shared library is not open to every user: $(stat -c %A "$shared" 2>&1)"

step "the visual effects"
key Return                                      # OK
wait_gone "Visuelle Effekte" || fail "the visual effects stay"
close_bubbles "the welcome page"
wait_for "Tesmo Korvi" || fail "no editor window after the first start"
end_editor
grep -qF "\"LibraryPath\"=sz:\"$shared\"" "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" 2>/dev/null ||
    fail "the settings do not name the shared library"
step "end"
exit $failed
