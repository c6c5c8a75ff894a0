#!/bin/bash
# Show times recorded: the user picks "Von Anfang an" in the menu of the
# stopwatch button beside the photo list; the show starts with the
# recording window beside it. Each click on the show steps on: the first
# photo stays about three seconds, the second about two, and "Fertig" in
# the recording window ends the recording on the third. The saved album
# holds each stepped photo's time, in seconds with a decimal point: the
# time it stood after its transition, so at least a second less than the
# user waited; and no time for the photo the recording ended on or for the
# photos after it.
#   show-times-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../support/journey.sh"
journey_home album

recording="AutoShow-Zeiten aufnehmen"
shown_time() { # <item>: its time in the saved album, none without one
    local time
    time=$(item_lines "$1" | sed -n 's/^AutoShowNext=//p')
    echo "${time:-none}"
}
# <seconds> is a time of the form 2.345 between <low> and <high>.
between() { # <seconds> <low> <high>
    echo "$1" | grep -qx '[0-9]*\.[0-9]*' &&
        awk -v t="$1" -v low="$2" -v high="$3" 'BEGIN {exit !(t >= low && t <= high)}'
}

step "recording"
open_photo_list
click $(photo_cell 1)
sleep 0.5
click 585 358                                   # the stopwatch button: its menu
wait_for korvo 10
click_in korvo 85 32                            # the menu's second line, "Von Anfang an"
wait_for "Album-Show" 30 || stop "the recording started no show"
wait_for "$recording" 10 || stop "the recording window did not come up"
start=$SECONDS
picture 1-recording
# The times the photos stand are what the recording keeps.
sleep 3
click 512 600                                   # the first photo stood three seconds
first_stood=$((SECONDS - start))
sleep 2
click 512 600                                   # the second one two
# The recording window's clock keeps running, the screen does not hold
# still: a second for the third photo to come.
sleep 1
picture 2-third
click_in "$recording" 260 54                    # Fertig
wait_gone "Album-Show" || fail "the show did not end with the recording"
wait_gone "$recording" || fail "the recording window stays"
wait_focus "Italien - Tesmo Korvi" || fail "the editor did not get the keyboard back"

step "the times in the album"
save_album
between "$(shown_time 1)" 2 $((first_stood + 30)) || fail "the first photo's time is not the time it stood: $(shown_time 1)"
between "$(shown_time 2)" 1 30 || fail "the second photo's time is not the time it stood: $(shown_time 2)"
for n in $(seq 3 11); do
    [ "$(shown_time $n)" = none ] || fail "item $n has a time that was not recorded: $(shown_time $n)"
done
end_editor
step "end"
exit $failed
