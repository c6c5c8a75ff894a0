#!/bin/bash
# The editor killed (kill -KILL) while it moves 120 photos from a card into
# an album, and while it saves the album (see CrashDuringMove.cpp). After
# each kill every photo is still on the card or in the album's photos folder
# and listed beside the album as moved; the next opening removes the
# program's half-written files, offers the moved photos, and "Ja" puts them
# into the album, "Nein" returns them to the card. A kill during a save
# leaves the old album file whole or the new one.
#   crash-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
if [ -z "${CRASH_INSIDE:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    private_home "$work"
    export WORK=$work CRASH_INSIDE=1
    rerun_on_virtual_screen "$build"
fi

helper=$build/tests/crash_move_under_xvfb
shelf=$HOME/Alben/Reisen
album=$shelf/Italien.kvb
photos=$shelf/Italien_Photos
list=$shelf/Italien.kmv
card=$WORK/card
failed=0
started=$SECONDS
step() { echo "crash: $* ($((SECONDS - started)) s)"; }
fail() {
    echo "crash: FAILED: $*" >&2
    failed=1
}

# 120 small photos, one made and copied.
mkdir -p "$WORK/photo"
gst-launch-1.0 -q videotestsrc pattern=snow num-buffers=1 ! video/x-raw,width=64,height=48 ! jpegenc ! \
    filesink location="$WORK/photo/one.jpg" || { fail "no photo"; exit 1; }

fresh_album() {
    rm -rf "$shelf" "$card"
    mkdir -p "$shelf" "$card"
    printf '<Header>\r\n Version=3.0\r\n Caption=Italien\r\n</Header>\r\n<Photos>\r\n</Photos>\r\n' >"$album"
    local n
    for n in $(seq -w 1 120); do
        cp "$WORK/photo/one.jpg" "$card/IMG_0$n.JPG"
    done
}
count_in() { # <folder>: its photos
    find "$1" -maxdepth 1 -name 'IMG_*.JPG' 2>/dev/null | wc -l
}
leftovers() { # the program's half-written files beside the album and in its photos folder
    find "$shelf" "$photos" -maxdepth 1 \( -name '.korvi-copy-*' -o -name '.korvi-save-*' -o -name '*.tmp-*' \) 2>/dev/null
}

# Every photo is on the card or in the photos folder, and then listed as moved.
check_every_photo() { # <moment>
    local n name
    for n in $(seq -w 1 120); do
        name=IMG_0$n.JPG
        [ -f "$card/$name" ] && continue
        if [ ! -f "$photos/$name" ]; then
            fail "$1: $name is neither on the card nor in the photos folder"
        elif ! { tr -d '\r' <"$list"; } 2>/dev/null | grep -qxF "$card/$name|$name"; then
            fail "$1: $name left the card but is not listed as moved"
        fi
    done
}

# Killed when <n> photos have arrived (0: when the list of moves is written).
for case in 0:ja 1:nein 60:ja 119:nein; do
    moment=${case%:*} answer=${case#*:}
    {
        step "killed after $moment photos, then $answer"
        fresh_album
        "$helper" move "$build/bin" "$album" "$card" >"$WORK/move.out" 2>>"$WORK/helper.log" &
        pid=$!
        for i in $(seq 1500); do
            if [ "$moment" = 0 ]; then [ -f "$list" ] && break; else [ "$(count_in "$photos")" -ge "$moment" ] && break; fi
            kill -0 $pid 2>/dev/null || break
            sleep 0.01
        done
        kill -KILL $pid
        wait $pid 2>/dev/null
        code=$?
        [ $code = 137 ] || fail "after $moment photos: the program ended with $code before the kill"
        moved=$(count_in "$photos")
        step "$moved photos had arrived, $(leftovers | wc -l) half-written files"
        check_every_photo "killed after $moment photos"

        "$helper" open "$build/bin" "$album" "$answer" >"$WORK/open.out" 2>>"$WORK/helper.log"
        code=$?
        [ $code = 0 ] || fail "after $moment photos: opening again ended with $code"
        [ -z "$(leftovers)" ] || fail "after $moment photos: half-written files remain: $(leftovers)"
        if [ "$moved" = 0 ]; then
            [ -s "$WORK/open.out" ] && fail "nothing had moved, yet opening asked: $(cat "$WORK/open.out")"
        else
            grep -q " $moved Datei(en) wurde(n) von ihrem Originalspeicherort" "$WORK/open.out" ||
                fail "after $moment photos: opening did not offer the $moved moved photos: $(cat "$WORK/open.out")"
        fi
        if [ "$answer" = ja ]; then
            items=$(tr -d '\r' <"$album" | grep -c '^ <Photo>')
            [ "$items" = "$moved" ] || fail "after Ja the album holds $items photos, not the $moved moved ones"
            [ "$(count_in "$photos")" = "$moved" ] || fail "after Ja photos left the photos folder"
            [ -f "$list" ] && fail "after Ja and saving, the photos are still listed as moved"
        else
            [ "$(count_in "$card")" = 120 ] || fail "after Nein the card holds $(count_in "$card") photos, not 120"
            [ "$(count_in "$photos")" = 0 ] || fail "after Nein photos stay in the photos folder"
            [ -f "$list" ] && fail "after Nein moved photos are still listed"
        fi
        for n in $(seq -w 1 120); do
            [ -f "$card/IMG_0$n.JPG" ] || [ -f "$photos/IMG_0$n.JPG" ] || fail "after $answer IMG_0$n.JPG is lost"
        done
    }
done

# Killed while saving: the album file is a whole one, old or new.
step "killed while saving"
fresh_album
# A long album, so that each save takes a moment: 2,000 items.
{
    printf '<Header>\r\n Version=3.0\r\n Caption=Italien\r\n</Header>\r\n<Photos>\r\n'
    for n in $(seq 2000); do
        printf ' <Photo>\r\n  FileName=%s\r\n  Caption=Bild %d\r\n </Photo>\r\n' "$card/IMG_0001.JPG" $n
    done
    printf '</Photos>\r\n'
} >"$album"
left=0
for attempt in 1 2 3 4 5 6; do
    "$helper" save "$build/bin" "$album" 2>>"$WORK/helper.log" &
    pid=$!
    # Once it saves, the moment its half-written file is there.
    for i in $(seq 600); do
        grep -q 'Caption=Fassung' "$album" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    for i in $(seq 200000); do
        compgen -G "$shelf/.korvi-save-*" >/dev/null && break
        kill -0 $pid 2>/dev/null || break
    done
    kill -KILL $pid
    wait $pid 2>/dev/null
    code=$?
    [ $code = 137 ] || fail "the saving program ended with $code before the kill"
    compgen -G "$shelf/.korvi-save-*" >/dev/null && left=$((left + 1))
    tr -d '\r' <"$album" | tail -1 | grep -qx '</Photos>' || fail "killed while saving, the album file is cut short"
    tr -d '\r' <"$album" | grep -qE '^ Caption=(Italien|Fassung [0-9]+)$' || fail "the album file has no caption"
done
step "$left of 6 kills left a half-written album file"
"$helper" open "$build/bin" "$album" abbrechen >"$WORK/open.out" 2>>"$WORK/helper.log"
code=$?
[ $code = 0 ] || fail "opening after the kills ended with $code"
[ -z "$(leftovers)" ] || fail "half-written files remain after opening: $(leftovers)"

[ $failed = 0 ] || cat "$WORK/helper.log" >&2
step "end"
exit $failed
