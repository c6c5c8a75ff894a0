#!/bin/bash
# Two versions side by side: version 3.0 is installed and its editor
# started for the first time (the library chosen, the album files
# registered), then the medium of 3.1 installs "parallel dazu" into the
# folder its folder page offers (a question about an existing folder
# answered "Ja", as a user answers it); the menu entries of both name their
# versions. The editor of 3.1 starts without a greeting: the settings are
# the product's. The uninstall of 3.0 leaves 3.1 whole: its editor starts
# from its menu entry as before, without a greeting, on the library chosen
# at the first start, and the album files, the product's icon and its menu
# entry (named by the caption again) are 3.1's now.
# Then a program file of 3.1 is deleted by hand: its menu entry says in a
# message that the program is gone, and the uninstall of 3.1 ends on its
# finish page without a message, and the home is as it was.
#   parallel-version-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/setup-screen.sh"

install_to_finish
close_finish
first=$(dirname "$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Tesmo/Korvi/korvo' 2>/dev/null | head -1)")
first_entry=$(find "$HOME" -name '*.instavolink_Korvi_3_0.desktop' | head -1)
first_start_of_the_editor "$first_entry"
library=$(library_setting)
[ -n "$library" ] || fail "the editor's first start named no library"

# The next version's medium: the same product, with only its version told apart.
next=$WORK/medium-3.1
cp -al "$MEDIUM" "$next" 2>/dev/null || { rm -rf "$next"; cp -a "$MEDIUM" "$next"; }
sed -i 's/^ Version=3\.0/ Version=3.1/' "$next/setup.ini"   # a file of its own, the rest linked
grep -q "Version=3.1" "$next/setup.ini" || fail "no medium of the next version"
"$next/instavo" || fail "the setup of $next ended with exit status $?"
setup_pid=
for _ in $(seq 50); do
    setup_pid=$(pgrep -nf "^$setup -ifp $next\$")
    [ -n "$setup_pid" ] && break
    sleep 0.2
done
[ -n "$setup_pid" ] && watch "$setup_pid" "the setup of the next version" || fail "$next started no setup"

first_page other-installed 417 337
page_click 344 224 57 57       # parallel dazu installieren
page path 449 337
page_click 376 112 57 57       # the install button, with the folder offered
if ! page_or_message eula 489 401; then
    echo "the folder page asked: $message" >&2    # answered "Ja"
    page eula 489 401
fi
page_click 312 368 81 25       # Ja
page links 369 313
page_click 280 280 81 25       # Fertigstellen
page finished 433 345
page_click 80 272 20 17        # Programm jetzt starten: off
close_finish
second_entry=$(find "$HOME" -name '*.instavolink_Korvi_3_1.desktop' | head -1)
[ -n "$second_entry" ] || fail "no menu entry of 3.1"
second=$(dirname "$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Tesmo/Korvi 3.1/korvo' 2>/dev/null | head -1)")
entry_name() { sed -n 's/^Name=//p' "$1" 2>/dev/null | head -1; }
[ "$(entry_name "$first_entry")" = "Tesmo Korvi (Version 3.0)" ] ||
    fail "the menu entry of 3.0 does not name its version beside 3.1: $(entry_name "$first_entry")"
[ "$(entry_name "$second_entry")" = "Tesmo Korvi (Version 3.1)" ] ||
    fail "the menu entry of 3.1 does not name its version beside 3.0: $(entry_name "$second_entry")"
later_start_of_the_editor "$second_entry"

# 3.0 goes; 3.1 stays, with what the product's versions share.
maintain "the setup that uninstalls 3.0" Korvi_3.0
uninstall_from_setup 272 others
[ ! -e "$first" ] || fail "the folder of 3.0 stays: $(ls "$first")"
later_start_of_the_editor "$second_entry"
[ "$(library_setting)" = "$library" ] || fail "the editor's library is no longer $library: $(library_setting)"
albums=$HOME/.local/share/applications/tesmo-korvi.desktop
grep -qF "Exec=\"$second/korvo\"" "$albums" 2>/dev/null ||
    fail "the album files do not open with the editor of 3.1: $(grep -s '^Exec=' "$albums")"
icon=$(sed -n 's/^Icon=//p' "$second_entry")
[ -n "$icon" ] && [ -n "$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path "*/icons/hicolor/*/apps/$icon.*" 2>/dev/null)" ] ||
    fail "the icon '$icon' of the menu entry of 3.1 is gone"
[ "$(entry_name "$second_entry")" = "Tesmo Korvi" ] ||
    fail "the menu entry of 3.1 alone is not named by the caption: $(entry_name "$second_entry")"

# A program file deleted by hand: the menu entry says so.
exec_line=$(sed -n 's/^Exec=//p' "$second_entry" | head -1)
eval "set -- $exec_line"
program=${!#}
rm -f "$program"
"$@" &
opener=$!
watch $opener "the menu entry of the deleted program"
wait_for "Tesmo Setup" 30 || fail "the menu entry of a deleted program shows no message"
setup_message || fail "the menu entry of a deleted program shows no message of the setup"
grep -qF "da das Programm \"$program\" nicht mehr vorhanden ist" <<<"$message" ||
    fail "the message does not tell that the program is gone: $message"
ended $opener

# The uninstall of 3.1 after that is complete, without a message.
uninstalled_whole "the setup that uninstalls 3.1" Korvi_3.1
exit $failed
