#!/bin/bash
# Help bubbles on a virtual screen, without a window manager or under the
# one $SCREEN_WINDOW_MANAGER names, driven by real clicks and keys (the X
# input helper) and checked by what the X server shows:
#   - the library's bubbles come up on their own the first time, stay on the
#     screen, and only then count as seen;
#   - the editor keeps the keyboard while they come and stay: a key reaches
#     it and closes them; its shelf tree has it, taken when the library came
#     after the welcome page;
#   - the title bar's bubble button ("?") brings them back, again without
#     the keyboard; a click on one bubble closes them all, and so does a
#     click into the editor; keys reach the editor after either;
#   - started on the library, whose bubbles come up while its shelf tree has
#     the keyboard, the tree keeps it: Down closes them and moves on in the
#     tree, and so does the next Down;
#   - an album whose photos are missing, opened after the dialog about them,
#     shows its bubbles over the album;
#   - wherever they come, under a window manager too, every bubble lies whole
#     on the screen and no two of them overlap: each points at the place of
#     the editor's inner area it explains, inside the window manager's frame;
#   - on the album's cover, its cover page and its photos page, under every
#     window manager and without one, each bubble's arrow, as the X server
#     clips the bubble's window, ends at what it explains (also where a
#     window manager puts a window it maps elsewhere than it asked for);
#   - on the welcome page neither bubble covers a choice of the page;
#   - the window system knows each bubble by its heading and the splash by
#     the program's title, never by the program file's name (a task bar
#     lists them under that name).
# On a screen of 1024 x 768 or the size $SCREEN_SIZE names.
# Pictures go to <build>/snapshots/bubbles[-<window manager>][-<size>]-*.png.
#   bubbles-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        welcome_without_bubbles
        # Three shelves to move through.
        mkdir -p "$WORK/Alben/Familie" "$WORK/Alben/Reisen"
        # The library's own bubbles not seen yet.
        sed -i '/^"2"=dword:1$/d' "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
        # An album whose photos folder is gone.
        cp "$WORK/Alben/Sommerurlaub.kvb" "$WORK/Alben/Verlegt.kvb"
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
shot_prefix=bubbles${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}${SCREEN_SIZE:+-$SCREEN_SIZE}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"

registry=$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg
# The editor's inner area on the screen ("<left> <top> <width> <height>"):
# where a window manager's frame put it; places in it are given from it.
# Its window is the widest of the editor's (its title changes with the
# album; a bubble without a heading carries it too); click_inner <x> <y>
# clicks a place of it.
inner_area() {
    local id
    for id in $(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F ": $editor_windows  " | awk '{print $1}'); do
        xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} /IsViewable/ {v=1} END {if (v) print x, y, w, h}'
    done | sort -k3,3n -k4,4n | tail -1 | grep .
}
click_inner() { # <x> <y>
    local place
    place=$(inner_area) || {
        fail "no editor window to click in"
        return
    }
    set -- $place "$1" "$2"
    click $(($1 + $5)) $(($2 + $6))
}
# bubbles_stay <what>: bubbles come up (30 s) and are still there, shown by
# the X server in their middle, a second later.
bubbles_stay() { # <what>
    local n place left top width height name at
    for n in $(seq 150); do
        [ -n "$(help_bubbles)" ] && break
        sleep 0.2
    done
    [ -n "$(help_bubbles)" ] || {
        fail "no help bubble came up $1"
        return 1
    }
    sleep 1
    place=$(help_bubbles | head -1)
    [ -n "$place" ] || {
        fail "the help bubbles $1 went away by themselves"
        return 1
    }
    read -r left top width height name <<<"$place"
    at=$("$xin" at $((left + width / 2)) $((top + height / 2)))
    [ "$at" = "$name" ] ||
        fail "the X server shows \"$at\", not the help bubble \"$name\" $1 at its place ($left $top $width $height)"
}
# bubbles_placed <what>: once no more bubbles come, each lies whole on the
# screen, its window's clear margin around the body too (a window manager
# moves a window asked for beyond the screen's edge as it likes), and none
# overlaps another.
bubbles_placed() {
    local n now before= width height problem
    read -r width height <<<"$(screen_size)"
    for n in $(seq $((25 * screen_patience))); do
        now=$(help_bubbles | sort)
        [ -n "$now" ] && [ "$now" = "$before" ] && break
        before=$now
        sleep 0.5
    done
    while read -r problem; do
        fail "$problem ($1)"
    done < <(awk -v W="$width" -v H="$height" '
        { x[NR] = $1; y[NR] = $2; w[NR] = $3; h[NR] = $4 }
        END {
            for (i = 1; i <= NR; i++) {
                if (x[i] < 0 || y[i] < 0 || x[i] + w[i] > W || y[i] + h[i] > H)
                    print "the help bubble at " x[i] "," y[i] " (" w[i] "x" h[i] ") lies partly off the " W "x" H " screen"
                for (j = i + 1; j <= NR; j++)
                    if (x[i] < x[j] + w[j] && x[j] < x[i] + w[i] && y[i] < y[j] + h[j] && y[j] < y[i] + h[i])
                        print "the help bubbles at " x[i] "," y[i] " (" w[i] "x" h[i] ") and " x[j] "," y[j] " (" w[j] "x" h[j] ") overlap"
            }
        }' <<<"$now")
}
# bubbles_point <what> <x>,<y>[,<w>,<h>]...: once they hold still, the arrow
# of each bubble ends within 3 pixels of a place of its own among those
# given, one bubble for each place: a point, or a rectangle where it lies on
# a control (the part of a design bar's button where its picture and word
# stand), from whichever side; the places relative to the editor's inner
# area, an x below 0 counted from its right edge (10 s).
bubbles_point() {
    local what=$1 end=$((SECONDS + 10 * screen_patience)) tips before= inner problems
    shift
    inner=$(inner_area) || {
        fail "no editor window to place the help bubbles' arrows against ($what)"
        return 1
    }
    while [ $SECONDS -lt $end ]; do
        tips=$(arrow_tips | sort)
        if [ -n "$tips" ] && [ "$tips" = "$before" ]; then
            problems=$(awk -v inner="$inner" -v places="$*" '
                BEGIN {
                    split(inner, a, " ")
                    m = split(places, p, " ")
                    for (i = 1; i <= m; i++) {
                        n = split(p[i], xy, ",")
                        px[i] = a[1] + (xy[1] < 0 ? a[3] + xy[1] : xy[1])
                        py[i] = a[2] + xy[2]
                        pw[i] = n == 4 ? xy[3] : 0
                        ph[i] = n == 4 ? xy[4] : 0
                    }
                }
                $1 == "none" { print "a help bubble has no arrow"; next }
                {
                    best = 0
                    for (i = 1; i <= m; i++) {
                        dx = $1 < px[i] ? px[i] - $1 : $1 > px[i] + pw[i] ? $1 - px[i] - pw[i] : 0
                        dy = $2 < py[i] ? py[i] - $2 : $2 > py[i] + ph[i] ? $2 - py[i] - ph[i] : 0
                        d = dx + dy
                        if (!used[i] && d <= 3 && (!best || d < bestd)) { best = i; bestd = d }
                    }
                    if (best) used[best] = 1
                    else print "a help bubble'"'"'s arrow ends at " $1 "," $2 ", at none of its places"
                }
                END {
                    for (i = 1; i <= m; i++)
                        if (!used[i]) print "no help bubble points at " px[i] "," py[i] (pw[i] ? " (" pw[i] "x" ph[i] ")" : "")
                }' <<<"$tips")
            [ -z "$problems" ] && return 0
        fi
        before=$tips
        sleep 0.2
    done
    while read -r problem; do
        fail "$problem ($what; the arrows end at $(tr '\n' ';' <<<"$tips") over the editor's inner area at $inner)"
    done <<<"${problems:-no help bubble held still}"
    return 1
}
# no_bubbles <what>: none is left on the screen (10 s).
no_bubbles() {
    local n
    for n in $(seq $((50 * screen_patience))); do
        [ -z "$(help_bubbles)" ] && return 0
        sleep 0.2
    done
    fail "the help bubbles stay $1"
    return 1
}
# bubbles_clear <what> <name>=<x>,<y>,<w>,<h>...: no bubble's body (inside
# the soft edge of its window) covers any of the places given, relative to
# the editor's inner area.
bubbles_clear() {
    local what=$1 inner problem
    shift
    inner=$(inner_area) || {
        fail "no editor window to place the help bubbles against ($what)"
        return 1
    }
    while read -r problem; do
        [ -n "$problem" ] && fail "$problem ($what)"
    done < <(help_bubbles | awk -v inner="$inner" -v places="$*" '
        BEGIN {
            split(inner, a, " ")
            m = split(places, p, " ")
            for (i = 1; i <= m; i++) {
                split(p[i], nv, "=")
                split(nv[2], r, ",")
                name[i] = nv[1]; rx[i] = a[1] + r[1]; ry[i] = a[2] + r[2]; rw[i] = r[3]; rh[i] = r[4]
            }
        }
        {
            x = $1 + 14; y = $2 + 13; w = $3 - 26; h = $4 - 13 - 13
            title = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", title)
            for (i = 1; i <= m; i++)
                if (x < rx[i] + rw[i] && rx[i] < x + w && y < ry[i] + rh[i] && ry[i] < y + h)
                    print "the help bubble \"" title "\" covers " name[i]
        }')
}
# keeps_keyboard <what>: the editor, not a bubble, has the keyboard.
keeps_keyboard() {
    local focus
    focus=$("$xin" focus)
    [ "$focus" = "Tesmo Korvi" ] || fail "the editor lost the keyboard to the help bubbles $1: \"$focus\" has it"
}
# beside_bubbles: a point of the editor that no bubble covers.
beside_bubbles() {
    local x y place covered
    for x in 30 600 1000; do
        for y in 300 700; do
            covered=
            while read -r place; do
                [ -n "$place" ] || continue
                set -- $place
                [ $x -ge $1 ] && [ $x -lt $(($1 + $3)) ] && [ $y -ge $2 ] && [ $y -lt $(($2 + $4)) ] && covered=1
            done <<<"$(help_bubbles)"
            [ -z "$covered" ] && echo $x $y && return 0
        done
    done
    return 1
}
"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
# The names of the splash (390 x 85) while the X server shows it.
while :; do
    for id in $(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F ": $editor_windows  390x85" | awk '{print $1}'); do
        LC_ALL=C.UTF-8 xwininfo -id "$id" 2>/dev/null |
            awk '/Window id:/ && !/has no name/ {n = $0; sub(/^[^"]*/, "", n)} /IsViewable/ && n != "" {print n}'
    done
    sleep 0.02
done >"$WORK/splash-names" 2>/dev/null &
splash_watch=$!
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start, \"$("$xin" focus)\" has the keyboard"
kill $splash_watch
wait $splash_watch 2>/dev/null
[ -s "$WORK/splash-names" ] || fail "no splash was seen while the editor started"
[ -z "$(sort -u "$WORK/splash-names" | grep -vx '"Tesmo Korvi"')" ] ||
    fail "the splash is named $(sort -u "$WORK/splash-names" | tr '\n' ' ')to the window system, not \"Tesmo Korvi\""
settle

# ------------------------------------------------------------ the library's bubbles, on their own
read -r inner_x inner_y inner_width _ <<<"$(inner_area)"
click_inner 300 14                              # Betrachten: the library to look at
bubbles_stay "in the library" && bubbles_placed "in the library" && picture library
within 10 grep -qx '"2"=dword:1' "$registry" || fail "the library's bubbles, shown, do not count as seen"
keeps_keyboard "in the library"
# F7 switches to edit mode: the title bar's mode buttons show it (above the
# tip of the bubble that points at them).
modes="$((inner_x + 250)) $((inner_y + 3)) 240 18"
key F7
wait_change edit-mode library $modes || fail "F7 with the help bubbles up did not reach the editor"
no_bubbles "after a key"
keeps_keyboard "after a key"
settle
# The shelf tree took the keys when the library came after the welcome page:
# Down moves on in it.
set -- $(inner_area)
picture tree-after-welcome
key Down
wait_change tree-down-after-welcome tree-after-welcome $1 $(($2 + 160)) 210 80 ||
    fail "Down in the library after the welcome page did not move on in the shelf tree"
settle

# ------------------------------------------------------------ the bubble button
click_inner $((inner_width - 228)) 14           # ?, at the title bar's right end
bubbles_stay "from the bubble button" && bubbles_placed "from the bubble button" && picture button
keeps_keyboard "from the bubble button"
# A click on one closes them all.
[ "$(help_bubbles | wc -l)" -ge 2 ] || fail "the bubble button brought up fewer than two bubbles: $(help_bubbles | tr '\n' ';')"
set -- $(help_bubbles | head -1)
click $(($1 + $3 / 2)) $(($2 + $4 / 2))
no_bubbles "after a click on one of them"
keeps_keyboard "after a click on a bubble"
# F5 goes back to looking at the library: the keys reach the editor.
settle
picture before-view-key
key F5
wait_change view-mode before-view-key $modes || fail "F5 after a click on a help bubble did not reach the editor"
settle

# ------------------------------------------------------------ a click into the editor
click_inner $((inner_width - 228)) 14           # ?, at the title bar's right end
bubbles_stay "from the bubble button again"
if beside=$(beside_bubbles); then
    click $beside
    no_bubbles "after a click into the editor at $beside"
else
    fail "the help bubbles cover every spot tried: $(help_bubbles | tr '\n' ';')"
fi
keeps_keyboard "after a click into the editor"
settle
picture before-edit-key
key F7
wait_change edit-mode-again before-edit-key $modes ||
    fail "F7 after a click into the editor beside the help bubbles did not reach it"

# ------------------------------------------------------------ keys for the shelf tree
killed $korvo
sed -i -e '/^"2"=dword:1$/d' -e 's/"WelcomePage"=dword:1/"WelcomePage"=dword:0/' "$registry"
"$build/bin/korvo" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor started on the library"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start again, \"$("$xin" focus)\" has the keyboard"
bubbles_stay "in the library the editor starts on"
read -r inner_x inner_y _ <<<"$(inner_area)"
tree="$inner_x $((inner_y + 160)) 210 80"
picture tree-first
key Down
no_bubbles "after Down in the library"
wait_change tree-second tree-first $tree || fail "Down with the help bubbles up did not move on in the shelf tree"
settle
picture tree-second
key Down
wait_change tree-third tree-second $tree || fail "Down after the help bubbles did not move on in the shelf tree"
killed $korvo

# ------------------------------------------------------------ an album after the missing files
# The album's own bubbles not seen yet; the dialog about its missing photos
# comes first and is left with Abbrechen.
sed -i '/^"4"=dword:1$/d' "$registry"
"$build/bin/korvo" "$WORK/Alben/Verlegt.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor started on an album without its photos"
wait_for "Photodateien nicht gefunden" 60 || fail "no dialog about the missing photo files"
wait_focus "Photodateien nicht gefunden" || fail "the dialog about the missing photo files does not have the keyboard"
key Escape                                      # Abbrechen
bubbles_stay "over the album after the missing files" && bubbles_placed "over the album after the missing files" &&
    picture album
killed $korvo

# ------------------------------------------------------------ the album's pages: every arrow at its place
# The bubbles of the album's cover, of its cover page in edit mode and of its
# photos page, not seen yet: all of a page come up together, each one's arrow
# at what it explains, none over another.
# Where the arrows end, relative to the editor's inner area of W x H pixels,
# wherever a window manager's frame and panels leave it (jwm at 1024 x 768:
# 1016 x 712; no window manager: the whole screen): what stands at a fixed
# place of the title bar or the album's edit bar, and what the page lays out
# by its size (the cover in the middle of the view page and of the cover
# page's preview, the photo list; the photo's caption box below). A title
# bar button's bubble, below it or beside it where it has no room below
# (under a window manager whose frame leaves it room above the area), points
# at where the button draws its picture and word: for "Betrachten" and
# "Bearbeiten" from 246 and from 371, "Bibliothek" from 102 left of the
# right edge, each about 100 wide and 26 high from 2; not into the room
# between the buttons.
photos_tab="209 150"
sed -i -e '/^"4"=dword:1$/d' -e '/^"5"=dword:1$/d' -e '/^"6"=dword:1$/d' "$registry"
"$build/bin/korvo" "$WORK/Alben/Sommerurlaub.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor started on an album"
wait_focus "Sommerurlaub - Tesmo Korvi" 60 ||
    fail "the editor did not start on the album, \"$("$xin" focus)\" has the keyboard"
read -r _ _ W H <<<"$(inner_area)"
view_button=246,2,100,26 edit_button=371,2,100,26 library_button=-102,2,96,26
album_cover_places="$((W / 2)),$((H / 2)) -100,100 $edit_button $library_button"
cover_page_places="100,369 209,158 $view_button $(((W + 206) / 2)),$((H / 2 + 80)) $((W - 341)),122 $library_button"
# The photo's caption box stands beside the photo list, whose columns of
# thumbnails fill a share of the width: its middle by the widths screened.
case $W in
1016) caption_x=756 ;;
1024) caption_x=760 ;;
1366) caption_x=996 ;;
1600) caption_x=1178 ;;
*) fail "no place of the photo's caption box known for an inner area $W pixels wide" ;;
esac
photos_page_places="163,$((H / 3 + 126)) $view_button $((W - 341)),122 ${caption_x:-0},328 77,158 $library_button"
bubbles_stay "over the album's cover" && bubbles_placed "over the album's cover" &&
    bubbles_point "over the album's cover" $album_cover_places && picture album-cover
click_inner 430 14                              # Bearbeiten: the cover page
no_bubbles "after a click on Bearbeiten over the album"
bubbles_stay "on the album's cover page" && bubbles_placed "on the album's cover page" &&
    bubbles_point "on the album's cover page" $cover_page_places && picture cover-page
set -- $(help_bubbles | head -1)
click $(($1 + $3 / 2)) $(($2 + $4 / 2))
no_bubbles "after a click on one on the cover page"
click_inner $photos_tab                         # Photos bearbeiten
bubbles_stay "on the album's photos page" && bubbles_placed "on the album's photos page" &&
    bubbles_point "on the album's photos page" $photos_page_places && picture photos-page
killed $korvo

# ------------------------------------------------------------ the welcome page's bubbles
# The welcome page's bubbles, not seen yet: one at the title bar's bubble
# button, the one that suggests the introduction at "Einführung ansehen";
# neither covers a command of the welcome bar, and where the page leaves the
# introduction's bubble room left of the bar, neither covers the check box
# below the commands either, so the first click can take any of them.
sed -i -e '/^"1"=dword:1$/d' -e 's/"WelcomePage"=dword:0/"WelcomePage"=dword:1/' "$registry"
"$build/bin/korvo" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor started on the welcome page"
wait_focus "Tesmo Korvi" 60 || fail "the editor did not start on the welcome page, \"$("$xin" focus)\" has the keyboard"
read -r _ _ W H <<<"$(inner_area)"
# The welcome bar (800 x 330) in the middle of the page below the title bar (30).
bar_x=$(((W - 800) / 2)) bar_y=$((30 + (H - 30 - 330) / 2))
intro=$((bar_x + 40)),$((bar_y + 208)),208,36
choices="Alben-ansehen=$((bar_x + 40)),$((bar_y + 100)),208,94 Alben-gestalten=$((bar_x + 252)),$((bar_y + 100)),208,94
    Einfuehrung-ansehen=$intro Tesmo-im-Internet=$((bar_x + 252)),$((bar_y + 208)),208,36"
[ $((bar_x + 40)) -lt 250 ] ||
    choices="$choices Diese-Seite-beim-Start-immer-anzeigen=$((bar_x + 33)),$((bar_y + 262)),230,20"
bubbles_stay "on the welcome page" && bubbles_placed "on the welcome page" &&
    bubbles_point "on the welcome page" -228,27 $intro &&
    bubbles_clear "on the welcome page" $choices && picture welcome
killed $korvo
exit $failed
