#!/bin/bash
# An album of eight camera photos on a virtual screen, without a window
# manager or, with $SCREEN_WINDOW_MANAGER set, under that window manager,
# its show, zoom view and page view driven by real keys and clicks (the X
# input helper) and checked by what reaches the screen:
#   - the show's icon bar comes up when the pointer moves onto it;
#   - Page Up, Right and Esc work in the zoom view and Right and Esc in the
#     page view as soon as they are open, without a click into them first;
#   - the zoom view's corner menu comes up under the pointer, and its
#     "Zoom schließen" closes the view;
#   - a caption edited in the page view stays on its photo when a click
#     turns the page;
#   - the page view opens with its page turn, seen on the screen;
#   - a video plays to its end in the show, which then steps on by itself,
#     and on a page of the page view;
#   - Esc a tenth of a second after End onto a video that was not opened
#     ahead ends the show at once, the editor going on.
# On a screen of 1024 x 768 or the size $SCREEN_SIZE names.
# Pictures go to <build>/snapshots/real-input[-<window manager>][-<size>]-*.png.
#   real-input-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)

if [ "${2:-}" != --inside ]; then
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    sample_additions() {
        # Eight photos as a camera writes them, each another picture.
        probe_album "$WORK" "" smpte snow checkers-8 circular smpte75 gamut pinwheel spokes || exit 1
        # A photo, a four-second video (a ball moving, as cameras write it:
        # motion JPEG in AVI) and a photo, each stepping on by itself: the photos
        # after a second, the video at its end.
        film_album "$WORK" $'  AutoShowNext=1\n' 100 25 || exit 1
        film=$WORK/Alben/Film_Photos
        # Two photos and, last, a large H.264 video: End goes onto a video that
        # was not opened ahead.
        last=$WORK/Alben/Schluss_Photos
        mkdir -p "$last"
        cp "$film/vorher.jpg" "$film/nachher.jpg" "$last/"
        gst-launch-1.0 -q videotestsrc pattern=ball num-buffers=50 ! \
            video/x-raw,width=1920,height=1080,framerate=25/1 ! x264enc speed-preset=ultrafast ! h264parse ! \
            mp4mux ! filesink location="$last/weit.mp4" || exit 1
        {
            printf '<Header>\n Version=3.0\n Caption=Schluss\n Cover=Default\n DefPath=<AlbumPhotosPath>\n</Header>\n<Photos>\n'
            printf ' <Photo>\n  Caption=Vorher\n  FileName=<AlbumPhotosPath>\\vorher.jpg\n  Animation=0\n </Photo>\n'
            printf ' <Photo>\n  Caption=Nachher\n  FileName=<AlbumPhotosPath>\\nachher.jpg\n  Animation=0\n </Photo>\n'
            printf ' <Photo>\n  Caption=Weit\n  FileName=<AlbumPhotosPath>\\weit.mp4\n  ItemType=1\n  Animation=0\n </Photo>\n'
            printf '</Photos>\n'
        } >"$WORK/Alben/Schluss.kvb"
    }
    sample_screen "$build" sample_additions
fi

# ------------------------------------------------------------ on the virtual screen
support=$(cd "$(dirname "$0")/../../support" && pwd)
# Each window manager's run pictures under its own names: the runs may go
# at the same time.
shot_prefix=real-input${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}${SCREEN_SIZE:+-$SCREEN_SIZE}
source "$support/screen-script.sh"
source "$support/screen-windows.sh"
source "$(dirname "$0")/show-screen.sh"
read -r width height <<<"$(screen_size)"
screen="0 0 $width $height"
# The album's cover in the editor, and the band at the show's bottom.
cover="$((width / 2)) $((height * 420 / 768))"
band="0 $((height - 80)) $width 80"

# What the album file says about its items: "<n>: <key>=<value>" lines.
items() {
    tr -d '\r' <"$album" | awk '/^ <Photo>/ {n++} /=/ {print n ": " $0}' | sed 's/  */ /g'
}

album=$WORK/Alben/Probe.kvb
"$build/bin/korvo" "$album" 2>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Probe - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
settle
# The editor's inner area on the screen (x, y, width): a window manager's
# frame moves it from the screen's corner.
read -r ex ey ew _ <<<"$(window_place "Probe - Tesmo Korvi")"
picture cover

# ------------------------------------------------------------ the show's icon bar
click $cover                                    # the cover
wait_for "Album-Show" 30 || fail "the click on the cover started no show"
wait_focus "Album-Show" || fail "the show does not have the keyboard, \"$("$xin" focus)\" has it"
settle
picture show-first
covers_screen "Album-Show" "the show"
named_as_product "Album-Show" "Tesmo Korvi" "the show"
# The bar lives in the top right corner: nine places of 50 pixels and 60 more.
bar="$((width - 510)) 0 510 50"
# The pointer onto the bar: it fades in. The show counts a movement from
# the second one on; a window manager may still be placing it for the first.
shown=
for n in 1 2 3; do
    "$xin" move 600 400
    sleep 0.3
    "$xin" move $((width - 124)) 25
    wait_change show-bar show-first $bar 5 && shown=1 && break
done
[ -n "$shown" ] || fail "the icon bar did not come up on the screen"
# The ▲ button opens the menu a right click opens.
menu_button_like_right_click korvo
wait_focus "Album-Show" || fail "the show did not get the keyboard back from its menu"
settle
picture show-menus
# The caption's edit box (E) comes up in the band at the bottom, on the screen.
key e
wait_change caption-edit show-menus $band || fail "E brought up no caption edit box at the show's bottom"
covers_screen "Album-Show" "the show with the caption edit box"
key Escape                                      # the caption stays as it was
wait_same caption-left show-menus $band || fail "Esc did not close the caption edit box"

# ------------------------------------------------------------ the zoom view
key Prior                                       # Page Up zooms into the photo
wait_for Zoom 30 || fail "Page Up in the show opened no zoom view"
wait_focus Zoom || fail "the zoom view does not have the keyboard, \"$("$xin" focus)\" has it"
settle
picture zoom
covers_screen Zoom "the zoom view"
key Prior                                       # nearer
wait_change zoom-nearer zoom $screen || fail "Page Up did nothing in the zoom view that just opened"
key Right                                       # along the photo
wait_change zoom-right zoom-nearer $screen || fail "Right did nothing in the zoom view that just opened"
key Escape
wait_gone Zoom || fail "Esc did not close the zoom view that just opened"
wait_focus "Album-Show" || fail "the show did not get the keyboard back from the zoom view"
# Its corner menu: the pointer on the box in the screen's bottom right
# corner, between the scroll bars, brings up "Zoom 1:1" and "Zoom
# schließen" (105 by 73 pixels in the corner) over the view; a click on
# "Zoom schließen" closes the view. The user looks for the box in the
# corner of the screen, so it is pointed at there, not where the zoom
# view happens to lie: a view shrunk or overlapped by a panel fails here.
key Prior
wait_for Zoom 30 || fail "Page Up in the show opened no zoom view again"
wait_focus Zoom || fail "the zoom view does not have the keyboard again, \"$("$xin" focus)\" has it"
settle
picture zoom-again
right=$width bottom=$height
"$xin" move $((right - 200)) $((bottom - 200))
sleep 0.3
"$xin" move $((right - 8)) $((bottom - 8))      # the corner box
wait_change zoom-menu zoom-again $((right - 105)) $((bottom - 73)) 105 73 5 ||
    fail "the pointer on the zoom view's corner box brought up no menu"
# The menu lies on a face of one colour: between its buttons (over the
# photo) and below them (over the scroll bar) nothing shows through.
for strip in "10 34 85 5" "10 66 85 4"; do
    set -- $strip
    set -- $(area zoom-menu $((right - 105 + $1)) $((bottom - 73 + $2)) $3 $4)
    [ "$1" = 1 ] || fail "the zoom view's corner menu shows what lies beneath it: $* (colours, mean red, green, blue)"
done
click $((right - 53)) $((bottom - 21))          # Zoom schließen
if ! wait_gone Zoom 5; then
    fail "a click on \"Zoom schließen\" in the zoom view's corner menu did not close it"
    key Escape                                  # on with the checks after it
    wait_gone Zoom
fi
wait_focus "Album-Show" || fail "the show did not get the keyboard back from the zoom view closed by its menu"
covers_screen "Album-Show" "the show after its zoom view"

# ------------------------------------------------------------ the page view
# Opened from the show's icon bar.
page_view_from_show
covers_screen Seitenansicht "the page view"
key Right                                       # the next spread
wait_change pages-turned pages $screen || fail "Right did not turn the page in the page view that just opened"
key Left
wait_change pages-back pages-turned $screen || fail "Left did not turn back in the page view"
# The middle of the left page's first photo.
first_photo=$(window_place Seitenansicht | awk '{print int($3 / 4), int($4 / 3)}')

# The caption of the spread's first photo, edited in place ("Beschriftung
# bearbeiten" in its menu): a click that turns the page stores it on that
# photo, not on the photo at its place on the next spread.
settle
picture caption-before
"$xin" rightclick $first_photo || fail "no right click on the first photo"
wait_for korvo 10                               # the photo's menu
key b                                           # Beschriftung bearbeiten
wait_gone korvo
# The edit box's cursor blinks: the screen does not hold still while it
# shows. The box comes up, then the typed text in it.
wait_change caption-box caption-before $screen
"$xin" type "Neu am Strand" || fail "no typing of the caption"
wait_change caption-typed caption-box $screen
click $((width / 2 + height * 388 / 768)) $((height * 400 / 768)) # the right page: the next spread
wait_change caption-turned caption-typed $screen || fail "the click did not turn the page"
settle
key Return                                      # an edit box left open would store now
settle
window_open Seitenansicht && key Escape         # the book closes
wait_gone Seitenansicht || fail "Esc did not close the page view"
wait_focus "Probe - Tesmo Korvi" || fail "the editor did not get the keyboard back"

# Saved, the album holds the new caption on the first photo and the old
# captions everywhere else.
key F6                                          # the edit mode
settle
click $((ex + ew - 66)) $((ey + 145))           # Speichern, at the album bar's right end
for n in $(seq $((50 * screen_patience))); do
    items | grep -q "Neu am Strand" && break
    sleep 0.2
done
saved=$(items)
echo "$saved" | grep -qxF "1: Caption=Neu am Strand" || fail "the edited caption is not on the first photo: $(echo "$saved" | grep Caption | tr '\n' ';')"
for n in 2 3 4 5 6 7 8; do
    echo "$saved" | grep -qxF "$n: Caption=Bild $n" || fail "photo $n lost its caption"
done

# ------------------------------------------------------------ the page view's opening
# The album shows as a page view now: a click on the cover opens the book
# with its first page turning and the desk fading in. Pictures taken while it
# opens catch it on the way: neither the cover nor the open book.
click $((ex + 298)) $((ey + 14))                # Betrachten: back to the album's view
settle
picture cover-again
rm -f "$shots"/$shot_prefix-opening-*
"$grab" --series "$shots/$shot_prefix-opening" 60 40 &
series=$!
for n in $(seq $((50 * screen_patience))); do
    [ -f "$shots/$shot_prefix-opening-ready" ] && break
    sleep 0.1
done
click $cover
wait $series || fail "no pictures of the opening"
wait_for Seitenansicht 30 || fail "the click on the cover opened no page view"
settle
picture opened
book="$((width / 2 - 200)) $((height / 2 - 184)) 400 360"
desk="0 $((height - 68)) $width 68"
between=0
for n in $(seq 60); do
    [ -f "$shots/$shot_prefix-opening-$n.png" ] || continue
    inner=$(area opening-$n $book) outer=$(area opening-$n $desk)
    if { [ "$outer" = "$(area cover-again $desk)" ] && [ "$inner" != "$(area cover-again $book)" ]; } ||
        { [ "$outer" != "$(area cover-again $desk)" ] && [ "$outer" != "$(area opened $desk)" ]; }; then
        between=$((between + 1))
    fi
done
[ $between -gt 0 ] || fail "no picture shows the page view opening: the cover, then at once the open book"
key Escape
wait_gone Seitenansicht || fail "Esc did not close the page view"

killed $korvo

# ------------------------------------------------------------ a video in the show
# The album of a photo, a video and a photo, without transitions, plays by
# itself: the video runs to its end (the screen changes again and again
# while the photos stand still) and the show steps on past it to the last
# photo and ends.
"$build/bin/korvo" "$WORK/Alben/Film.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Film - Tesmo Korvi" 60 || fail "the film album did not open, \"$("$xin" focus)\" has the keyboard"
settle
read -r ex ey ew _ <<<"$(window_place "Film - Tesmo Korvi")"
rm -f "$shots"/$shot_prefix-film-*
# Fifteen seconds of pictures: the show's start, its three items and its end
# even on a slow machine.
"$grab" --series "$shots/$shot_prefix-film" 100 150 &
series=$!
for n in $(seq $((50 * screen_patience))); do
    [ -f "$shots/$shot_prefix-film-ready" ] && break
    sleep 0.1
done
click $cover                                    # the cover
wait_for "Album-Show" 30 || fail "the click on the cover started no show of the film album"
wait $series || fail "no pictures of the film album's show"
changes=0
for n in $(seq 2 100); do
    [ -f "$shots/$shot_prefix-film-$n.png" ] && [ -f "$shots/$shot_prefix-film-$((n - 1)).png" ] || continue
    cmp -s "$shots/$shot_prefix-film-$((n - 1)).png" "$shots/$shot_prefix-film-$n.png" || changes=$((changes + 1))
done
wait_gone "Album-Show" 20
window_open "Album-Show" && fail "the show did not step on past the video to its end"
[ $changes -ge 6 ] || fail "the video did not play in the show: the screen changed $changes times"

# ------------------------------------------------------------ a video on a page
# The album as a page view (its show mode chosen in the icon bar at the
# cover's upper right): a click on the video's box plays it there to its
# end, where its last frame stays on the page.
lit=0
for n in $(seq $((20 * screen_patience))); do
    "$xin" move $((ex + ew - 34 - n % 4)) $((ey + 40))
    sleep 0.3
    picture modes
    set -- $(area modes $((ex + ew - 104)) $((ey + 38)) 30 24)
    [ "$3" -gt 90 ] && lit=1 && break
done
[ $lit = 1 ] || fail "the show modes did not come up at the cover's upper right"
click $((ex + ew - 90)) $((ey + 50))            # Seitenansicht (Zwei Seiten)
settle
click $((width / 2)) $((height * 400 / 768))   # the cover opens the book
wait_for Seitenansicht 30 || fail "the film album opened no page view"
settle
picture film-page
# Opening a video takes a moment (the pointer shows it): the video's box is
# watched from the click on until it has changed six times, as a video
# playing there changes it.
rm -f "$shots"/$shot_prefix-film-page-[0-9]* "$shots/$shot_prefix-film-page-ready"
# The book fills the screen: its places grow with it.
video_box="$((67 * width / 1024)) $((421 * height / 768)) $((334 * width / 1024)) $((224 * height / 768))"
"$grab" --changes "$shots/$shot_prefix-film-page" $video_box 6 $((20 * screen_patience)) >"$WORK/film-page" &
watcher=$!
for n in $(seq $((50 * screen_patience))); do
    [ -f "$shots/$shot_prefix-film-page-ready" ] && break
    sleep 0.1
done
click $((234 * width / 1024)) $((533 * height / 768)) # the video's box on the left page
wait $watcher || fail "no pictures of the video on the page"
read -r changes first last <"$WORK/film-page"
if [ "${changes:-0}" = 0 ]; then
    fail "the click on the video's box changed nothing on the page"
elif [ "$changes" -lt 6 ]; then
    fail "the video did not play on the page: its box changed $changes times, the first after $first ms, the last after $last ms"
else
    # How long the page took to start the video, for people to follow.
    echo "real-input: the video's box on the page changed first after $first ms, the sixth time after $last ms" >&2
fi
# The four-second video comes to its end: the page then holds still, two
# pictures two seconds apart the same. On a busy machine it may take longer
# than it lasts.
still=0
for n in $(seq $((15 * screen_patience))); do
    picture film-page-ended
    sleep 2
    picture film-page-still
    cmp -s "$shots/$shot_prefix-film-page-ended.png" "$shots/$shot_prefix-film-page-still.png" && still=1 && break
done
[ $still = 1 ] || fail "the video on the page did not come to its end"
cmp -s "$shots/$shot_prefix-film-page.png" "$shots/$shot_prefix-film-page-ended.png" &&
    fail "the video on the page left nothing of its last frame"
key Escape
wait_gone Seitenansicht || fail "Esc did not close the film album's page view"
killed $korvo

# ------------------------------------------------------------ Esc on the way onto a video
# End onto the last item, a video not opened ahead, and Esc a tenth of a
# second later: the show ends at once, however long the video takes to open.
"$build/bin/korvo" "$WORK/Alben/Schluss.kvb" 2>>"$WORK/korvo.log" &
korvo=$!
watch $korvo "the editor"
wait_focus "Schluss - Tesmo Korvi" 60 || fail "the album Schluss did not open, \"$("$xin" focus)\" has the keyboard"
settle
click $cover                                    # the cover
wait_for "Album-Show" 30 || fail "the click on the cover started no show of the album Schluss"
wait_focus "Album-Show" || fail "the show of the album Schluss does not have the keyboard"
settle
key End
sleep 0.1
esc_ends_show "right after End onto a video"
wait_focus "Schluss - Tesmo Korvi" || fail "the editor did not get the keyboard back from the show ended by Esc"

killed $korvo
wait
# What the editor said, for a failed check.
[ $failed = 0 ] || tail -n 30 "$WORK/korvo.log" >&2

exit $failed
