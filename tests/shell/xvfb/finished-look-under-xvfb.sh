#!/bin/bash
# The editor's corners that used to look unfinished, on a virtual screen,
# driven by real clicks, keys and wheel turns (the X input helper) and
# checked by what reaches the screen:
#   - the wheel scrolls the shelf tree of the shelf management window and
#     the font and size lists of the cover font dialog;
#   - the shelf management window's bubbles button shows its icon;
#   - a book whose album cannot be opened stands in the shelf again: nothing
#     of it stays over the shelves panel or the shelf; a hovered book goes
#     back when the mode changes;
#   - the panel keeps its picture for several photos after cutting them;
#   - a photo's info box fades in from a window no window manager handles;
#   - the cut frame's turning arrows show whole beside a fitted photo, each
#     bulging away from the frame on its own side;
#   - the visual effects dialog shows its analysis text whole and the
#     product's icon for the library;
#   - a damaged photo's cell in the photo list shows the no-preview mark;
#   - the add menu's picture entries lie on the ground of "Mehr"; the folder
#     import's type box shows its longest list whole; the quality captions
#     of storing a photo lie on their frame's ground.
# Pictures go to <build>/snapshots/finished-*.png.
#   finished-look-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export WORK=$work
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    rerun_on_virtual_screen "$build"
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=finished
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$support/sample-home.sh"

wheel() { "$xin" wheel "$1" "$2" "$3" || fail "no wheel at $1,$2"; }

# ------------------------------------------------------------ the first start: visual effects
# A home without settings: the first start asks for the library, then shows
# the visual effects as its analysis chose them.
export HOME=$WORK/first XDG_RUNTIME_DIR=$WORK/first-run TESMO_CONFIG_DIR=$WORK/first-config
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR
mkdir -p "$HOME" "$TESMO_CONFIG_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/bin/korvo" 2>"$WORK/korvo-first.log" &
korvo=$!
watch $korvo "the editor"
wait_for "Willkommen bei Tesmo Korvi" 60 || fail "no welcome dialog on the first start"
sleep 0.5
click_in "Willkommen bei Tesmo Korvi" 200 187
click_in "Willkommen bei Tesmo Korvi" 500 397   # OK
wait_focus "Visuelle Effekte" 60 || fail "no visual effects after the library"
settle
picture effects
# The library's picture: the product's icon on the dialog's colour, no black square.
set -- $(window_place "Visuelle Effekte") 0 0
set -- $(area effects $(($1 + 12)) $(($2 + 200)) 3 3)
[ "$1" = 1 ] && [ "$2" -gt 150 ] || fail "the library's picture lies on a dark square: $*"
killed $korvo

# ------------------------------------------------------------ the library
work=$WORK
sample_home "$work" "$build"
WORK=$work
welcome_without_bubbles
# Enough shelves for the shelf tree to scroll, and one holding an album
# that is gone when its book is clicked.
for n in $(seq -w 1 30); do mkdir -p "$WORK/Alben/Regal $n"; done
mkdir -p "$WORK/Alben/Archiv"
: >"$WORK/Alben/Archiv/Altes Album.kvb"

"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start, \"$("$xin" focus)\" has the keyboard"
settle
click 300 14                                    # Betrachten: the library to look at
settle
"$xin" move 650 10
picture view-rest
# A hovered book slides out; the mode changes: it goes back.
"$xin" move 277 300
wait_change view-hover view-rest 230 60 120 500 5
same view-rest view-hover 230 60 120 500 && fail "the hovered book did not slide out"
click 423 14                                    # Bearbeiten: through the title bar
settle
click 300 14                                    # Betrachten
wait_same view-after-modes view-rest 230 60 120 500
same view-rest view-after-modes 230 60 120 500 || fail "the hovered book stays out after the mode changed"

# ------------------------------------------------------------ the shelf management window
click 423 14                                    # Bearbeiten
settle
click 609 90                                    # Regale verwalten
wait_for "Regale verwalten" || fail "no shelf management window"
settle
picture shelves
set -- $(in_window "Regale verwalten" 120 200)
wheel "$1" "$2" 3
sleep 0.5
picture shelves-wheel
set -- $(window_place "Regale verwalten")
same shelves shelves-wheel $(($1 + 10)) $(($2 + 60)) 200 200 && fail "the wheel did not scroll the shelf tree"
[ "$(colours shelves $(($1 + 437)) $(($2 + 336)) 24 24)" -gt 30 ] || fail "the bubbles button is blank"
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management window stays"

# ------------------------------------------------------------ an album that cannot be opened
click 85 191                                    # the shelf "Archiv"
settle
picture archiv
rm -f "$WORK/Alben/Archiv/Altes Album.kvb"
click 277 340                                   # its book
wait_change failed-message archiv 0 0 1024 768
settle
picture failed-message
key Return
wait_same failed-after archiv 180 160 230 600
same archiv failed-after 180 200 30 400 || fail "the book's edge stays over the shelves panel"
same archiv failed-after 210 160 200 600 || fail "a smear of the book stays on the shelf"
killed $korvo

# ------------------------------------------------------------ an album: cover, photos, cutting
"$build/bin/korvo" "$WORK/Alben/Sommerurlaub.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Sommerurlaub - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
settle
click 423 14                                    # Bearbeiten: the cover page to edit
settle
picture cover-edit
# The title font dialog: its font list and size list scroll with the wheel.
click 48 638                                    # Titelschriftart...
wait_for Titelschriftart || fail "no title font dialog"
settle
picture font
set -- $(window_place Titelschriftart)
font=$1,$2
wheel $(($1 + 100)) $(($2 + 120)) 3
wheel $(($1 + 260)) $(($2 + 120)) 3
sleep 0.5
picture font-wheel
same font font-wheel $(($1 + 14)) $(($2 + 60)) 190 110 && fail "the wheel did not scroll the font list"
same font font-wheel $(($1 + 234)) $(($2 + 60)) 50 110 && fail "the wheel did not scroll the size list"
same font font-wheel $(($1 + 14)) $(($2 + 192)) 436 66 || fail "the wheel changed the chosen font"
key Escape
wait_gone Titelschriftart || fail "the title font dialog stays"

# The windows that come and go on the screen, watched from here on for the
# photo's info box below (a window that lives only while it fades in).
stdbuf -oL xev -root -event substructure >"$WORK/root-windows" 2>/dev/null &
root_windows=$!

# Three photos cut at once: the panel keeps its picture for several photos.
click 208 149                                   # Photos
settle
cell() { # <item>: the middle of its picture
    echo $((80 + (($1 - 1) % 4) * 130)) $((250 + (($1 - 1) / 4) * 120))
}
click $(cell 1)
sleep 0.7
click $(cell 2) ctrl
sleep 0.7
click $(cell 3) ctrl
settle
picture several
[ "$(colours several 930 215 70 70)" -gt 20 ] || fail "no picture for several photos in the panel"
click 585 315                                   # cut them
wait_focus "Mehrere Photos zuschneiden" || fail "no dialog to cut several photos"
key Return                                      # OK
wait_gone "Mehrere Photos zuschneiden" || fail "the dialog to cut several photos stays after OK"
wait_for "Auto-Zuschneiden" 5
wait_gone "Auto-Zuschneiden" 30 || fail "the cutting of several photos does not end"
settle
picture several-cut
same several several-cut 930 215 70 70 || fail "the panel's picture for several photos changed after the cut"

# The pointer rests on a photo: its info box fades in over the screen from a
# window no window manager handles; no look at the windows meanwhile finds
# one titled with the program file's name.
# Looked at until the box's window, 120-199 pixels wide and 50 high, has
# been shown and is gone again, as the screen's events tell: however busy
# the machine, a box that comes and goes between two looks is seen.
info_box() { # "": not shown yet; shown; gone
    awk 'match($0, /window 0x[0-9a-f]+, \(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/) {
             split(substr($0, RSTART, RLENGTH), f, /[ ,]+/)
             size[f[2]] = f[6] "x" f[8]
         }
         /^(MapNotify|UnmapNotify|DestroyNotify) event/ { event = $1; next }
         event != "" && match($0, /window 0x[0-9a-f]+/) {
             id = substr($0, RSTART + 7, RLENGTH - 7)
             if (event == "MapNotify" && size[id] ~ /^1[2-9][0-9]x50$/) box[id] = "shown"
             else if (event != "MapNotify" && box[id] == "shown") box[id] = "gone"
             event = ""
         }
         END { for (id in box) { state = box[id]; if (state == "gone") break } print state }' \
        "$WORK/root-windows"
}
"$xin" move $(cell 2)
box=
end=$((SECONDS + 10 * screen_patience))
while [ $SECONDS -lt $end ]; do
    program_titled_windows
    [ -z "$program_titled" ] || fail "a window is titled with its program file's name (a photo's info box): $program_titled"
    box=$(info_box)
    [ "$box" = gone ] && break
    sleep 0.05
done
kill $root_windows 2>/dev/null
wait $root_windows 2>/dev/null
[ -n "$box" ] || fail "no info box faded in over a photo the pointer rests on"

# One photo in cut mode: the frame over the whole fitted photo, its arrows whole.
click $(cell 4)
settle
click 585 315                                   # the cut button: the edit tab with the frame
# The cut frame's border keeps moving: the screen does not hold still while
# it shows, and the frame is drawn within two seconds.
sleep 2
picture cut-frame
# The four blue turning arrows, each bulging away from the frame on its own
# side: tall beside the left and right edges, wide over the top and bottom.
"$grab" --boxes "$shots/$shot_prefix-cut-frame.png" 286ef0 600 170 424 560 >"$WORK/turn-arrows"
awk 'NF == 4 { n++; cx[n] = $1 + $3 / 2; cy[n] = $2 + $4 / 2; w[n] = $3; h[n] = $4 }
     END {
         if (n != 4) { print n " blue marks instead of 4 turning arrows"; exit 1 }
         l = r = t = b = 1
         for (i = 2; i <= n; i++) {
             if (cx[i] < cx[l]) l = i; if (cx[i] > cx[r]) r = i
             if (cy[i] < cy[t]) t = i; if (cy[i] > cy[b]) b = i
         }
         if (h[l] <= w[l] || h[r] <= w[r]) { print "the left or right turning arrow is not tall"; exit 1 }
         if (w[t] <= h[t] || w[b] <= h[b]) { print "the top or bottom turning arrow is not wide"; exit 1 }
     }' "$WORK/turn-arrows" >"$WORK/turn-arrows-fault" ||
    fail "the cut frame's turning arrows: $(cat "$WORK/turn-arrows-fault")"
killed $korvo

# ------------------------------------------------------------ a damaged photo in the photo list
# A photo file that holds no picture, in an album whose thumbnails are made
# anew: its cell shows the no-preview mark (the question mark on an empty
# print), not the blank white of a thumbnail still on its way.
printf 'kein Bild' >"$WORK/Alben/Gartenjahr_Photos/winter.jpg"
rm -f "$WORK/Alben/Gartenjahr.ktb"
"$build/bin/korvo" "$WORK/Alben/Gartenjahr.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Gartenjahr - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
settle
click 423 14                                    # Bearbeiten
settle
click 208 149                                   # Photos
settle
picture damaged
set -- $(cell 3)
damaged_x=$(($1 - 45)) damaged_y=$(($2 - 45))
[ "$(colours damaged $((damaged_x + 15)) $((damaged_y + 15)) 60 60)" -gt 4 ] ||
    fail "the damaged photo's cell is blank"
"$grab" --boxes "$shots/$shot_prefix-damaged.png" b5a58d $damaged_x $damaged_y 90 90 >"$WORK/damaged-mark"
awk 'NF == 4 && $4 >= 15 { found = 1 } END { exit !found }' "$WORK/damaged-mark" ||
    fail "the damaged photo's cell shows no mark"
# The photos that were read show themselves, not the mark.
set -- $(cell 1)
"$grab" --boxes "$shots/$shot_prefix-damaged.png" b5a58d $(($1 - 45)) $(($2 - 45)) 90 90 | grep -q . &&
    fail "a photo that was read shows the no-preview mark"

# ------------------------------------------------------------ the add menu, the folder import, storing
# The add menu's picture entries lie on the menu's own ground, as "Mehr"
# below them does (a popup menu is a window titled "korvo").
click 682 100                                   # Hinzufügen
wait_for korvo 10 || fail "no add menu"
settle
picture add-menu
set -- $(window_place korvo) 0 0 0 0
entries=$(area add-menu $(($1 + 200)) $(($2 + 4)) 60 110)
more=$(area add-menu $(($1 + 200)) $(($2 + $4 - 18)) 40 14)
[ "${entries%% *}" = 1 ] && [ "${entries#* }" = "${more#* }" ] ||
    fail "the add menu's picture entries lie on another ground than \"Mehr\": $entries, $more"
# The folder import's type box shows its longest list of types whole: the
# text ends before the box's arrow, with room to spare.
click_in korvo 92 67                            # Aus Ordner
folders="Photos/Videos aus einem Ordner hinzufügen"
wait_for "$folders" || fail "no folder import"
settle
picture folder-import
set -- $(window_place "$folders") 0 0 0 0
types_row=$(($2 + 308))
ground=$(area folder-import $(($1 + $3 - 4)) $types_row 1 12)
for ((right = $1 + $3 - 4; right > $1 + 88; right--)); do
    [ "$(area folder-import $right $types_row 1 12)" = "$ground" ] || break
done
set -- $(light folder-import $((right - 48)) $types_row 24 12)
[ $(($2 - $1)) -le 20 ] || fail "the type box's list of types runs on into its arrow (lightness $1 to $2)"
key Escape
wait_gone "$folders" || fail "the folder import stays"
# Storing a photo's edits: under the quality slider, the captions
# "geringe Dateigröße" and "hohe Qualität" lie on the frame's own ground,
# no patch of another grey around them.
click $(cell 1)
settle
click 750 700                                   # Aktionen
settle
click_in korvo 141 56                           # "Bearbeitungen in Datei übernehmen..."
where="Bearbeitungen in Photodatei übernehmen" how="Bearbeitungen in Photodatei speichern"
wait_for "$where" || fail "no question where to store the edits"
click_in "$where" 35 99                         # "In der bisherigen (Original-) Datei"
click_in "$where" 220 300                       # OK
wait_for "$how" || fail "no choice of what to store"
settle
picture store-settings
set -- $(window_place "$how") 0 0 0 0
# From right of the first caption's text to left of the second's, at the
# middle of the captions, beside the slider's frame at 76,236.
[ "$(colours store-settings $(($1 + 76 + 120)) $(($2 + 236 + 63)) 165 1)" = 1 ] ||
    fail "the quality captions lie on patches of another grey"
key Escape
wait_gone "$how" || fail "the choice of what to store stays"
killed $korvo

exit $failed
