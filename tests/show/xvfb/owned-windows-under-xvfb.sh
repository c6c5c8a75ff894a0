#!/bin/bash
# The windows the show opens beside itself, on a virtual screen without a
# window manager or, with $SCREEN_WINDOW_MANAGER set, under that window
# manager, driven by real keys and clicks (the X input helper) and checked
# by what reaches the screen and the album file:
#   - the cut tool window (C in the show, "Zuschneiden" in the page view) is
#     seen above the zoom view;
#   - once the show and the page view have closed, the editor has the
#     keyboard wherever the pointer is: F6 reaches it;
#   - the recording window shows all three lines of its text;
#   - recording show times with Right and W, the keys reach the show and not
#     the recording window: each photo gets the time it was on the screen,
#     the one left with W none.
# Pictures go to <build>/snapshots/owned-windows[-<window manager>]-*.png.
#   owned-windows-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        # Four photos as a camera writes them, the second one noise all over,
        # without transitions: a photo's time on the screen is the time between
        # the keys.
        probe_album "$WORK" $'  Animation=0\n' smpte snow checkers-8 circular || exit 1
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
# Each window manager's run pictures under its own names: the runs may go
# at the same time.
shot_prefix=owned-windows${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$(dirname "$0")/show-screen.sh"

# The show time of each photo in the album file: "<n> <seconds>" lines, 0
# for a photo without one.
times() {
    tr -d '\r' <"$album" | awk '/^ <Photo>/ {n++; t[n] = 0} /^  AutoShowNext=/ {sub(/.*=/, ""); sub(/,/, "."); t[n] = $0}
        END {for (i = 1; i <= n; i++) print i, t[i]}'
}
# True when <seconds> lies between <low> and <high>.
between() { awk -v t="$1" -v lo="$2" -v hi="$3" 'BEGIN {exit !(t >= lo && t <= hi)}'; }
# The cut tool window (it has no caption: the window system knows it by the
# program's title) that <what> opened with the zoom view: 557 by 29 pixels
# inside a window manager's frame, it stands near the screen's upper left
# corner, a light bar with a few buttons, seen above the zoom view's photo
# of mid-grey noise. The cut frame keeps moving, the screen does not hold
# still: the light bar of the tool window, or two seconds.
cut_tools_seen() { # <picture name> <what>
    local name=$1 what=$2 tools n seen
    for n in $(seq $((10 * screen_patience))); do
        tools=$(window_place "Tesmo Korvi") && [ "${tools#* * }" = "557 29" ] && break
        tools=
        sleep 0.2
    done
    [ -n "$tools" ] || fail "$what opened no cut tool window of 557 by 29 pixels: \"$(window_place "Tesmo Korvi")\""
    tools=${tools:-27 27 557 29}
    for n in $(seq $((10 * screen_patience))); do
        picture "$name"
        seen=$(area "$name" $tools)
        set -- $seen
        [ "$2" -gt 180 ] && [ "$3" -gt 180 ] && return
        sleep 0.2
    done
    fail "the cut tool window is not seen above the zoom view $what opened: its place ($tools) shows $seen (colours, mean red, green, blue)"
}
# The X server shows the cut tool window, not the zoom view, in its middle;
# it has no title bar and no maximise button.
cut_tools_on_top() { # <what>
    window_place "Tesmo Korvi" >/dev/null || {
        fail "no cut tool window after $1"
        return
    }
    within 5 shown_in_front "Tesmo Korvi" ||
        fail "the X server shows \"$(at_window_middle "Tesmo Korvi")\" where the cut tool window lies after $1, not the tool window"
    transient_for "Tesmo Korvi" Zoom || fail "the cut tool window after $1 does not belong to the zoom view: $(xprop -id "$(shown_window "Tesmo Korvi")" WM_TRANSIENT_FOR)"
    # The zoom view stays over the whole screen, above a panel, while the
    # tools are up.
    covers_screen Zoom "the zoom view with the cut tools after $1"
    set -- "$1" $(frame_extents "Tesmo Korvi")
    [ "$4" = "$5" ] || fail "the cut tool window after $1 has a title bar: its frame is $2 $3 $4 $5 (left, right, top, bottom)"
    no_maximise "Tesmo Korvi" "the cut tool window"
}

album=$WORK/Alben/Probe.kvb

# ------------------------------------------------------------ the cut tool window
show_from_cover Probe
key Right                                       # the photo of noise
settle
key c                                           # cut the photo
wait_for Zoom 30 || fail "C in the show opened no zoom view to cut in"
cut_tools_seen cut "C in the show"
cut_tools_on_top "C in the show"
key Escape                                      # Abbrechen
wait_gone Zoom || fail "Esc did not end cutting"
wait_focus "Album-Show" || fail "the show did not get the keyboard back from the zoom view"
key Escape
wait_gone "Album-Show" || fail "Esc did not end the show"
wait_focus "Probe - Tesmo Korvi" || fail "the editor did not get the keyboard back"

# ------------------------------------------------------------ cutting in the page view
# The page view, opened from the icon bar of the show (top right, two
# pages), and "Zuschneiden" in the menu of the photo of noise, the lower
# one on its left page.
click 512 420                                   # the cover
wait_for "Album-Show" 30 || fail "the click on the cover started no show again"
wait_focus "Album-Show" || fail "the show does not have the keyboard again, \"$("$xin" focus)\" has it"
page_view_from_show
set -- $(window_place Seitenansicht)
"$xin" rightclick $(in_window Seitenansicht $(($3 / 4)) $(($4 * 2 / 3))) || fail "no right click on the photo of noise"
wait_for korvo 10                               # the photo's menu
key z                                           # Zuschneiden
wait_for Zoom 30 || fail "Zuschneiden in the page view opened no zoom view to cut in"
cut_tools_seen page-cut "Zuschneiden in the page view"
cut_tools_on_top "Zuschneiden in the page view"
# The cut confirmed with the tools: "1:1" makes the frame the screen's size
# in the middle of the photo of 1600 by 1200 pixels, "OK" stores it.
click_in "Tesmo Korvi" 240 14                   # 1:1, handled before the next click
click_in "Tesmo Korvi" 474 14                   # OK
wait_gone Zoom || fail "OK in the cut tool window did not end cutting in the page view"
wait_focus Seitenansicht || fail "the page view did not get the keyboard back from the zoom view"
key Escape
wait_gone Seitenansicht || fail "Esc did not close the page view"
wait_focus "Probe - Tesmo Korvi" || fail "the editor did not get the keyboard back from the page view"

# ------------------------------------------------------------ recording show times
# The keys reach the editor with the pointer on another program's window
# (one that never takes the keyboard): the focus is the editor's, not the
# screen's, which sends the keys to the window under the pointer.
xmessage -geometry +700+600 -xrm "*input: false" -title Daneben Daneben 2>/dev/null &
beside=$!
wait_for Daneben 10 || fail "no window of another program beside the editor"
set -- $(in_window Daneben 20 10)
"$xin" move "${1:-900}" "${2:-700}"
settle
picture viewing
key F6                                          # the edit mode
wait_change edit-mode viewing 0 0 1024 130 ||
    fail "F6 did not reach the editor after the show had closed, with the pointer on another window"
kill $beside
wait $beside 2>/dev/null
settle
click 209 149                                   # the tab "Photos"
settle
picture photos-page
# The photo the show ended on is the marked one: the stopwatch of the bar
# beside the list opens the recording menu.
click 585 358                                   # AutoShow-Zeiten aufnehmen
wait_for korvo 10                               # its menu
key a                                           # Von Anfang an
wait_for "Album-Show" 30 || fail "the recording started no show"
started=$(date +%s.%N)
wait_for "AutoShow-Zeiten aufnehmen" 10 || fail "the recording window did not come up"
wait_focus "Album-Show" || fail "the recording show does not have the keyboard, \"$("$xin" focus)\" has it"
# Its text in three lines, the third one "Photo angezeigt wird." from 32
# to 45 pixels below the window's top: the lower part of that line shows
# letters, not the window's plain background.
recorder=$(window_place "AutoShow-Zeiten aufnehmen") || recorder="0 0"
no_maximise "AutoShow-Zeiten aufnehmen" "the recording window"
set -- $recorder
picture recording-window
set -- $(area recording-window $(($1 + 8)) $(($2 + 37)) 120 7)
[ "$1" -gt 4 ] || fail "the recording window cuts the third line of its text: it shows $* (colours, mean red, green, blue)"
# The times each photo stands are what the recording keeps: these waits are
# the times the checks below look for.
sleep 2
picture recording
key Right                                       # photo 1: about two seconds
# ... or longer where the checks above took long on a busy machine.
photo1=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN {print to - from + 1}')
sleep 1
key w                                           # photo 2: no time
sleep 1.5
key Right                                       # photo 3: about a second and a half
sleep 1
key Right                                       # photo 4: about a second; the show ends
wait_gone "Album-Show" || fail "the recording show did not end after the last photo"
wait_focus "Probe - Tesmo Korvi" || fail "the editor did not get the keyboard back from the recording"
click 958 145                                   # Speichern
for n in $(seq $((50 * screen_patience))); do
    times | grep -qv " 0$" && break
    sleep 0.2
done
recorded=$(times)
set -- $(echo "$recorded" | tr '\n' ' ')
[ $# = 8 ] || fail "the album lost photos: $recorded"
between "$2" 1.5 "$photo1" || fail "photo 1 was not recorded with the time it was on the screen: $2 s"
[ "$4" = 0 ] || fail "photo 2, left with W, keeps a time: $4 s"
between "$6" 0.8 5 || fail "photo 3 was not recorded with the time it was on the screen: $6 s"
between "$8" 0.4 5 || fail "photo 4 was not recorded with the time it was on the screen: $8 s"
# The photo of noise keeps the cut confirmed in the page view.
cuts=$(tr -d '\r' <"$album" | awk '/^ <Photo>/ {n++} /Cut=/ {sub(/^ */, ""); print n ": " $0}' | tr '\n' ' ')
for cut in LeftCut=288 TopCut=216 RightCut=288 BottomCut=216; do
    case " $cuts" in
    *" 2: $cut "*) ;;
    *) fail "the cut confirmed in the page view is not the photo's ($cut): $cuts" ;;
    esac
done

killed $korvo

exit $failed
