#!/bin/bash
# An album of 300 photos whose files were moved, each found twice in the
# library, opened on a virtual screen as a user does: the editor says the
# photo files are missing, the user lets it search the photos folders of all
# albums, and the report of the files found twice comes in a box that the
# screen holds whole, its OK in view and taken with Return.
# Pictures go to <build>/snapshots/same-names-xvfb-*.png.
#   same-names-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        local n photo=$WORK/Alben/Sommerurlaub_Photos/strand.jpg
        mkdir -p "$WORK/Alben/Funde/Karte 1" "$WORK/Alben/Funde/Karte 2" || return 1
        {
            printf '<Header>\n Version=3.0\n Caption=Viele\n Cover=Default\n DefPath=<AlbumPhotosPath>\n</Header>\n<Photos>\n'
            for n in $(seq 1 300); do
                cp "$photo" "$WORK/Alben/Funde/Karte 1/Urlaubsfoto_$n.jpg" || return 1
                cp "$photo" "$WORK/Alben/Funde/Karte 2/Urlaubsfoto_$n.jpg" || return 1
                printf ' <Photo>\n  FileName=/nirgends/Urlaubsfoto_%d.jpg\n </Photo>\n' "$n"
            done
            printf '</Photos>\n'
        } >"$WORK/Alben/Viele.kvb"
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-windows.sh"
shot_prefix=same-names-xvfb
source "$(cd "$(dirname "$0")/../../support" && pwd)/screen-script.sh"

"$build/bin/korvo" "$WORK/Alben/Viele.kvb" &
korvo=$!
watch $korvo "the editor"

wait_for "Photodateien nicht gefunden" || fail "no dialog about the missing photo files"
wait_focus "Photodateien nicht gefunden" ||
    fail "the dialog about the missing photo files does not have the keyboard, \"$("$xin" focus)\" has it"
settle
# "Suchen" is the default button; the first place is the photos folders of all albums.
key Return                                      # Suchen

# The report, titled "Tesmo Korvi": every window of that title lies on the screen.
wait_for "Tesmo Korvi" 60 || fail "no report of the search"
wait_focus "Tesmo Korvi" || fail "the report does not have the keyboard, \"$("$xin" focus)\" has it"
settle
picture report
read -r screen_w screen_h < <(screen_size)
for id in $(window_ids "Tesmo Korvi"); do
    read -r x y w h < <(place_of "$id") || continue
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((y + h)) -le "$screen_h" ] && [ $((x + w)) -le "$screen_w" ] ||
        fail "a box of ${w}x${h} at $x,$y does not fit the ${screen_w}x${screen_h} screen"
done
key Return                                      # OK of the report
wait_gone "Tesmo Korvi" || fail "the report did not take Return"
settle
window_open "Photodateien nicht gefunden" && fail "photo files are still missing after the search"

killed $korvo
exit $failed
