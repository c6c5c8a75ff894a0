#!/bin/bash
# The whole product on a virtual screen, as a user meets it, driven by real
# mouse and key events: the first start chooses a library, a new shelf gets
# a new album, ten photos and a video come into it and are edited, the album
# is saved, closed and opened again from its book.
# Each step checks what the user sees: windows by their titles, files and
# their contents, and the pixels of the screen. Pictures go to
# <build>/snapshots/e2e-*.png.
#   album-life-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
support=$(cd "$(dirname "$0")/../support" && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # A home of its own, as a desktop session leaves it on the first start.
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run TESMO_CONFIG_DIR=$work/config
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR
    mkdir -p "$HOME/Urlaub" "$TESMO_CONFIG_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Ten photos as a camera writes them (JPEG, 800 x 600, each another
    # picture) and a three-second video, in a folder of the user's.
    n=0
    for pattern in smpte snow checkers-8 circular smpte75 gamut ball pinwheel spokes colors; do
        n=$((n + 1))
        gst-launch-1.0 -q videotestsrc pattern=$pattern num-buffers=1 ! video/x-raw,width=800,height=600 ! \
            jpegenc ! filesink location="$HOME/Urlaub/$(printf 'bild%02d.jpg' $n)" || exit 1
    done
    gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=75 ! video/x-raw,width=320,height=240,framerate=25/1 ! \
        jpegenc ! avimux ! filesink location="$HOME/Urlaub/film.avi" || exit 1
    export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
source "$support/screen-windows.sh"
shots=$build/snapshots
mkdir -p "$shots"
xin=$build/tests/setup_xinput
grab=$build/tools/korvi_screengrab
library="$HOME/.local/share/Tesmo/Meine Alben"
album="$library/Reisen/Italien.kvb"
failed=0
started=$SECONDS

fail() {
    echo "album-life-under-xvfb: $*" >&2
    failed=1
}
step() {
    echo "album-life-under-xvfb: $* ($((SECONDS - started)) s)"
}
picture() { # <name>
    "$grab" "$shots/e2e-$1.png" 5000 >/dev/null 2>&1 || fail "no picture of $1"
}
area() { # <picture> <x> <y> <w> <h>: "<colours> <red> <green> <blue>"
    "$grab" --area "$shots/e2e-$1.png" "$2" "$3" "$4" "$5"
}
click() { "$xin" click "$1" "$2" || fail "no click at $1,$2"; }
key() { "$xin" key "$@" || fail "no key $*"; }
type_text() { "$xin" type "$1" || fail "no typing of $1"; }
click_in() { # <title> <x> <y>: a click at a place inside a window
    local place
    place=$(window_place "$1") || {
        fail "no window \"$1\" to click in"
        return
    }
    set -- $place "$2" "$3"
    click $(($1 + $5)) $(($2 + $6))
}

# The help bubbles that the editor shows where the user comes for the first
# time: they come after a pause, and a click on one closes them all.
bubbles() {
    xwininfo -root -tree 2>/dev/null | grep -F '"korvo": ("korvo" "korvo")  250x' | awk '{print $1}' |
        while read -r id; do
            xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
        done
}
close_bubbles() { # <what the bubbles tell about>
    local n id info
    for n in $(seq 75); do
        [ -n "$(bubbles)" ] && break
        sleep 0.2
    done
    id=$(bubbles | head -1)
    if [ -z "$id" ]; then
        fail "no help bubbles about $1"
        return
    fi
    sleep 0.5
    info=$(xwininfo -id "$id" 2>/dev/null)
    set -- $(echo "$info" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    click $(($1 + $3 / 2)) $(($2 + $4 / 2))
    for n in $(seq 50); do
        [ -z "$(bubbles)" ] && return
        sleep 0.2
    done
    fail "the help bubbles about $1 stay"
}

# ------------------------------------------------------------ 1. first start, choose a library
step "1. first start"
"$build/bin/korvo" &
korvo=$!
wait_for "Willkommen bei Tesmo Korvi" 60 || fail "no welcome dialog on the first start"
sleep 0.5
picture 01-welcome
# The list of places: the personal library is the first line.
click_in "Willkommen bei Tesmo Korvi" 200 187
click_in "Willkommen bei Tesmo Korvi" 500 397   # OK
wait_for "Visuelle Effekte" 60 || fail "no choice of the visual effects after the library"
for name in Sommerurlaub Gartenjahr; do
    [ -f "$library/$name.kvb" ] || fail "the new library has no sample album $name"
done
picture 02-effects
key Return                                      # OK
wait_gone "Visuelle Effekte" || fail "the visual effects stay"
close_bubbles "the welcome page"
picture 03-welcome-page
# The welcome page's big "Alben gestalten" button, left of its middle.
set -- $(area 03-welcome-page 450 350 40 30)
[ "$1" -gt 20 ] || fail "the welcome page shows no buttons"

# ------------------------------------------------------------ 2. a shelf and a new album
step "2. a shelf and a new album"
click 467 390                                   # Alben gestalten
close_bubbles "the library"
click 609 90                                    # Regale verwalten
wait_for "Regale verwalten" || fail "no shelf management window"
close_bubbles "the shelf management"
click_in "Regale verwalten" 202 84              # "Neues Regal erstellen" under "Meine Alben"
wait_for "Neues Regal" || fail "no dialog for the new shelf's name"
type_text Reisen
key Return
wait_gone "Neues Regal" || fail "the dialog for the new shelf stays"
[ -d "$library/Reisen" ] || fail "no folder for the new shelf"
picture 04-new-shelf
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management stays"
click 85 191                                    # the shelf "Reisen" in the shelf list
sleep 2                                         # the shelves slide
picture 05-empty-shelf
click 277 340                                   # the book "Neues Album erstellen"
wait_for "Neues Album" || fail "no dialog for the new album's name"
type_text Italien
key Return
wait_for "Italien - Tesmo Korvi" || fail "the new album did not open"
close_bubbles "the new album"
picture 06-new-album

# ------------------------------------------------------------ 3. ten photos and a video
step "3. photos and a video"
click 682 100                                   # Hinzufügen
sleep 1
click 735 192                                   # Aus Ordner
wait_for "Photos/Videos aus einem Ordner hinzufügen" || fail "no folder dialog"
# The home folder opens with a key; its folders are Documents and Urlaub.
click_in "Photos/Videos aus einem Ordner hinzufügen" 168 68
key Right
sleep 1
click_in "Photos/Videos aus einem Ordner hinzufügen" 98 104
picture 07-folder
click_in "Photos/Videos aus einem Ordner hinzufügen" 115 380   # OK
wait_for "Photos hinzufügen" || fail "no question how to add the files"
key Return                                      # copy them into the album's photos folder
wait_gone "Photos hinzufügen" || fail "the question stays"
for n in $(seq 50); do
    [ "$(ls "$library/Reisen/Italien_Photos" 2>/dev/null | wc -l)" -eq 11 ] && break
    sleep 0.2
done
[ "$(ls "$library/Reisen/Italien_Photos" 2>/dev/null | wc -l)" -eq 11 ] ||
    fail "the photos and the video are not in the album's photos folder"
close_bubbles "the photos page"
sleep 2
picture 08-photos
# Each photo's cell shows its picture, the video's the film strip.
photo_cells() { # <picture>
    local shot=$1 cell
    for cell in "36 203" "166 203" "296 203" "426 203" "36 323" "166 323" "296 323" "426 323" "36 443" "166 443"; do
        set -- $(area "$shot" $cell 90 90)
        [ "$1" -gt 3 ] || fail "the photo list shows no picture in the cell at $cell"
    done
}
photo_cells 08-photos

# ------------------------------------------------------------ 5. save, close, open again from the book
step "5. save, close and open again"
click 958 145                                   # Speichern
for n in $(seq 50); do
    [ -f "$album" ] && break
    sleep 0.2
done
[ "$(grep -c '^ <Photo>' "$album" 2>/dev/null)" = 11 ] || fail "the saved album does not hold eleven items"
grep -q 'FileName=<AlbumPhotosPath>\\bild07.jpg' "$album" || fail "the saved album does not name bild07.jpg"
click 970 14                                    # Bibliothek
wait_for "Tesmo Korvi" || fail "the album did not close"
sleep 2
picture 09-book
click 277 340                                   # the book "Italien" on the shelf "Reisen"
wait_for "Italien - Tesmo Korvi" || fail "the album did not open again from its book"
click 208 149                                   # Photos
sleep 2
picture 10-opened-again
photo_cells 10-opened-again

# ------------------------------------------------------------ the end
key F4 alt
# An album that has a video asks again whether to save it; nothing is to be kept.
if wait_for "Tesmo Korvi 3" 5; then
    key Tab
    key Return
fi
for n in $(seq 75); do
    kill -0 "$korvo" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$korvo" 2>/dev/null && fail "the editor did not end"
grep -q "\"LibraryPath\"=sz:\"$library\"" "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" 2>/dev/null ||
    fail "the settings do not name the chosen library"

kill "$korvo" 2>/dev/null
wait
step "end"
exit $failed
