#!/bin/bash
# The whole product on a virtual screen, as a user meets it, driven by real
# mouse and key events: the first start chooses a library; a new shelf gets
# a new album; ten photos and a video come into it from a folder; one photo
# is turned, one cut, captions, a transition and a sound are set, the last
# step is undone and redone; the album is saved, closed and opened again
# from its book; its show plays to the end; the page view turns a page; the
# album is exported as a viewer album, which the viewer plays; F1 opens the
# manual on three windows; the product is installed from the medium into a
# home of its own and removed again.
# Each step checks what the user sees: windows by their titles, files and
# their contents, and the pixels of the screen. Pictures go to
# <build>/snapshots/e2e-*.png.
#   album-life-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
support=$(cd "$(dirname "$0")/../support" && pwd)

if [ "${2:-}" != --inside ]; then
    # The viewer album carries the viewer's runtime.
    "$support/../../scripts/bundle-viewer-runtime" "$build/bin" || exit 1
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
    mkdir -p "$HOME/Urlaub/Ton"
    gst-launch-1.0 -q audiotestsrc wave=sine freq=440 num-buffers=100 ! audioconvert ! wavenc ! \
        filesink location="$HOME/Urlaub/Ton/meer.wav" || exit 1
    gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=75 ! video/x-raw,width=320,height=240,framerate=25/1 ! \
        jpegenc ! avimux ! filesink location="$HOME/Urlaub/film.avi" || exit 1
    export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer WORK=$work
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
source "$support/screen-windows.sh"
source "$support/viewer-album.sh"
shot_prefix=e2e
source "$support/screen-script.sh"
library="$HOME/.local/share/Tesmo/Meine Alben"
album="$library/Reisen/Italien.kvb"
started=$SECONDS

step() {
    echo "album-life-under-xvfb: $* ($((SECONDS - started)) s)"
}
type_text() { "$xin" type "$1" || fail "no typing of $1"; }

# The help bubbles that the editor shows where the user comes for the first
# time: they come after a pause, and a click on one closes them all.
bubbles() {
    xwininfo -root -tree 2>/dev/null | grep -F '"korvo": ("korvo" "korvo")  250x' | awk '{print $1}' |
        while read -r id; do
            xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
        done
}
close_bubbles() { # <what the bubbles tell about>
    local what=$1 n id place
    for n in $(seq 150); do
        [ -n "$(bubbles)" ] && break
        sleep 0.2
    done
    if [ -z "$(bubbles)" ]; then
        fail "no help bubbles about $what; the editor's windows: $(xwininfo -root -tree | grep -F '("korvo" "korvo")' |
            sed 's/  */ /g' | tr '\n' ';')"
        return
    fi
    sleep 0.5
    # A click on a bubble closes it and, a moment later, the others; one that
    # stays gets a click of its own.
    for n in $(seq 10); do
        id=$(bubbles | head -1)
        [ -z "$id" ] && return
        place=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF}
            /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
        set -- $place
        [ $# = 4 ] && click $(($1 + $3 / 2)) $(($2 + $4 / 2))
        for id in $(seq 15); do
            [ -z "$(bubbles)" ] && return
            sleep 0.2
        done
    done
    fail "the help bubbles about $what stay"
}

# ------------------------------------------------------------ 1. first start, choose a library
step "1. first start"
# The editor's own messages (sound devices and the like) go to a log.
"$build/bin/korvo" 2>"$WORK/korvo.log" &
korvo=$!
wait_for "Willkommen bei Tesmo Korvi" 60 || fail "no welcome dialog on the first start"
sleep 0.5
picture 01-welcome
# The list of places: the personal library is the first line.
click_in "Willkommen bei Tesmo Korvi" 200 187
click_in "Willkommen bei Tesmo Korvi" 500 397   # OK
wait_focus "Visuelle Effekte" 60 || fail "no choice of the visual effects after the library"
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
wait_focus "Neues Regal" || fail "no dialog for the new shelf's name"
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
wait_focus "Neues Album" || fail "no dialog for the new album's name"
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
wait_focus "Photos hinzufügen" || fail "no question how to add the files"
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

# ------------------------------------------------------------ 4. turn, crop, captions, transition, sound; undo, redo
step "4. edits"
# The photo list's cells: four in a row, 130 pixels apart.
cell() { # <item>: the middle of its picture
    echo $((80 + (($1 - 1) % 4) * 130)) $((250 + (($1 - 1) / 4) * 120))
}
caption() { # <text>: typed into the caption box of the property panel
    click 758 237
    key a ctrl
    type_text "$1"
}
click $(cell 1)
sleep 1
click 585 228                                   # the turn button beside the panel
wait_for "Bilddrehung" || fail "no dialog to turn the photo"
click_in "Bilddrehung" 206 76                   # to the right
click_in "Bilddrehung" 208 219                  # OK
wait_gone "Bilddrehung" || fail "the dialog to turn the photo stays"
caption "Am Strand"
click $(cell 2)
click 585 315                                   # the cut button: the edit tab with the cut frame
close_bubbles "cutting"
# The frame's upper left corner, a quarter into the photo.
"$xin" drag 622 304 722 380 || fail "no drag of the cut frame"
sleep 1
picture 11-cut
click 585 315                                   # the cut button again ends cutting
click 681 749                                   # the tab "Eigenschaften"
sleep 1
caption "Abendlicht"
click $(cell 3)
click 876 574                                   # the list of transitions opens
sleep 1
picture 12-transitions
click 812 357                                   # "Von links einschieben"
click $(cell 4)
click 585 190                                   # the sound button
wait_focus "Sound" || fail "no sound dialog"
# Into the field "Sounddatei:", as a user clicks there first: keys typed while
# the new dialog is still taking over the keyboard would go astray.
click_in "Sound" 200 89
sleep 0.5
type_text "$HOME/Urlaub/Ton/meer.wav"
key Return
wait_gone "Sound" || fail "the sound dialog stays"
sleep 1
picture 13-edited
# The sound's mark in the fourth cell goes with the undo and comes back with the redo.
set -- $(cell 4)
marks() { area "$1" $(($2 - 62)) $(($3 + 5)) 16 40; }
with_sound=$(marks 13-edited $(cell 4))
click 784 100                                   # Rückgängig
sleep 1
picture 14-undone
[ "$(marks 14-undone $(cell 4))" != "$with_sound" ] || fail "the undo did not take the sound away"
click 862 100                                   # Wiederholen
sleep 1
picture 15-redone
[ "$(marks 15-redone $(cell 4))" = "$with_sound" ] || fail "the redo did not bring the sound back"
# The turned photo stands upright in its cell: white on both sides.
set -- $(area 15-redone 36 203 8 90)
[ "$1" -le 3 ] && [ "$2" -ge 240 ] || fail "the first photo is not shown turned"

# ------------------------------------------------------------ 5. save, close, open again from the book
step "5. save, close and open again"
click 958 145                                   # Speichern
for n in $(seq 50); do
    [ -f "$album" ] && break
    sleep 0.2
done
[ "$(grep -c '^ <Photo>' "$album" 2>/dev/null)" = 11 ] || fail "the saved album does not hold eleven items"
# Each item with what the user gave it, in the order of the list.
saved=$(tr -d '\r' <"$album" | awk '/^ <Photo>/ {n++} /=/ {print n ": " $0}' | sed 's/  */ /g')
for line in "1: FileName=<AlbumPhotosPath>\\bild01.jpg" "1: Caption=Am Strand" "1: Arc=90" \
    "2: Caption=Abendlicht" "3: Animation=14" \
    "7: FileName=<AlbumPhotosPath>\\bild07.jpg" "11: ItemType=1"; do
    echo "$saved" | grep -qxF "$line" || fail "the saved album lacks \"$line\""
done
echo "$saved" | grep -q "^2: LeftCut=[1-9]" || fail "the saved album lacks the second photo's cut"
echo "$saved" | grep -qxF "4: SoundFile=$HOME/Urlaub/Ton/meer.wav" || fail "the saved album lacks the fourth photo's sound"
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

# ------------------------------------------------------------ 6. the show to its end
step "6. the show"
click 958 95                                    # Album-Show starten
wait_for "Album-Show" 30 || fail "no show"
sleep 3
picture 16-show-first
# The turned first photo stands upright in the middle of the screen: the
# screen's left quarter is dark.
set -- $(area 16-show-first 0 200 200 368)
[ "$2" -lt 40 ] && [ "$3" -lt 40 ] || fail "the show's first photo is not turned"
set -- $(area 16-show-first 412 300 200 168)
[ "$1" -gt 5 ] || fail "the show's first photo is not on the screen"
# Every click steps on; after the ten photos and the video the show ends.
clicks=0
while window_open "Album-Show" && [ $clicks -lt 20 ]; do
    click 512 600
    clicks=$((clicks + 1))
    sleep 2.5
    [ $clicks = 10 ] && picture 17-show-video
done
window_open "Album-Show" && fail "the show did not end"
[ $clicks = 11 ] || fail "the show ended after $clicks clicks, not after its eleven items"
kill -0 "$korvo" 2>/dev/null || fail "the editor did not survive the show"

# ------------------------------------------------------------ 7. the page view, a page turned
step "7. the page view"
click 298 14                                    # Betrachten: the album's cover
close_bubbles "the album's cover"
# The mouse at the page's upper right raises the icon bar of the show
# modes: light icons over the dark cover.
for n in $(seq 20); do
    "$xin" move $((990 - n % 4)) 40
    sleep 0.3
    picture 18-view-page
    set -- $(area 18-view-page 920 38 30 24)
    [ "$3" -gt 90 ] && break
done
[ "$3" -gt 90 ] || fail "no icon bar of the show modes"
click 934 50                                    # Seitenansicht (Zwei Seiten)
sleep 1
click 512 400                                   # the cover opens the album
wait_for "Seitenansicht" 30 || fail "no page view"
sleep 2
picture 19-pages
click 900 700                                   # the right-hand page turns
sleep 3
picture 20-pages-turned
cmp -s "$shots/e2e-19-pages.png" "$shots/e2e-20-pages-turned.png" && fail "the page did not turn"
clicks=0
while window_open "Seitenansicht" && [ $clicks -lt 5 ]; do
    click 900 700
    clicks=$((clicks + 1))
    sleep 3
done
window_open "Seitenansicht" && fail "the page view did not end after its last page"

# ------------------------------------------------------------ 8. a viewer album, played by the viewer
step "8. a viewer album"
click 420 14                                    # Bearbeiten
sleep 2
click 826 145                                   # Speichern unter...
wait_for "Album speichern unter" || fail "no dialog to save the album under another name"
click_in "Album speichern unter" 56 245         # Als Viewer
wait_for "Album exportieren" || fail "the dialog does not offer the export"
click_in "Album exportieren" 268 118            # the home folder
picture 21-export
click_in "Album exportieren" 303 394            # OK
# The show mode chosen in the page view is a change: keep it in the album too ("Ja").
if wait_focus "Tesmo Korvi" 10 && [ "$(window_place "Tesmo Korvi" | cut -d' ' -f3)" != 1024 ]; then
    key Return
fi
viewer_album=$HOME/Italien
# The export copies the viewer's runtime too: on a busy machine that takes a while.
for n in $(seq 600); do
    [ -x "$viewer_album/Italien" ] && [ -f "$viewer_album/Italien.kvb" ] && break
    sleep 0.2
done
[ -x "$viewer_album/Italien" ] || fail "no viewer album in the home folder"
wait_for "Tesmo Korvi" 120 || fail "the editor is not back on its library after the export"
[ "$(ls "$viewer_album/Italien_Photos"/bild*.jpg 2>/dev/null | wc -l)" = 10 ] ||
    fail "the viewer album does not carry the ten photos"
play_viewer_album "$viewer_album/Italien" e2e-22-viewer

# ------------------------------------------------------------ 9. the manual from F1 on three windows
step "9. the manual"
manual_from() { # <picture name>
    wait_for "Handbuch zu Tesmo Korvi" 30 || fail "F1 did not open the manual ($1)"
    sleep 2
    picture "$1"
    local manual
    for manual in $(pgrep -f "^$build/bin/manuo"); do
        kill "$manual"
    done
    wait_gone "Handbuch zu Tesmo Korvi" || fail "the manual stays"
}
wait_focus "Tesmo Korvi" || fail "the library does not have the keyboard, \"$("$xin" focus)\" has it"
key F1                                          # the library
manual_from 23-manual-library
click 609 90                                    # Regale verwalten
wait_focus "Regale verwalten" || fail "no shelf management window"
key F1
manual_from 24-manual-shelves
click_in "Regale verwalten" 405 380             # Schließen
wait_gone "Regale verwalten" || fail "the shelf management stays"
click 350 340                                   # the book "Neues Album erstellen" behind "Italien"
wait_focus "Neues Album" || fail "no dialog for a new album"
key F1
manual_from 25-manual-new-album
key Escape
wait_gone "Neues Album" || fail "the dialog for a new album stays"
for a in 23-manual-library 24-manual-shelves 25-manual-new-album; do
    for b in 23-manual-library 24-manual-shelves 25-manual-new-album; do
        [ "$a" \< "$b" ] && cmp -s "$shots/e2e-$a.png" "$shots/e2e-$b.png" && fail "$a and $b show the same topic"
    done
done

# ------------------------------------------------------------ the end
key F4 alt
for n in $(seq 75); do
    kill -0 "$korvo" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$korvo" 2>/dev/null && fail "the editor did not end"
grep -q "\"LibraryPath\"=sz:\"$library\"" "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" 2>/dev/null ||
    fail "the settings do not name the chosen library"

# ------------------------------------------------------------ 10. install from the medium, uninstall
step "10. install and uninstall"
"$support/../setup/xvfb/install-under-xvfb.sh" "$build" --here e2e-26-medium ||
    fail "the installation from the medium and its removal failed"

kill "$korvo" 2>/dev/null
wait
step "end"
exit $failed
