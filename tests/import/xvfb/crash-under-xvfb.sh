#!/bin/bash
# moves: the editor killed (kill -KILL) while it moves 120 photos from a card into
# an album, and while it saves the album (see CrashDuringMove.cpp). After
# each kill every photo is still on the card or in the album's photos folder
# and listed beside the album as moved; the next opening removes the
# program's half-written files, offers the moved photos, and "Ja" puts them
# into the album, "Nein" returns them to the card. A kill during a save
# leaves the old album file whole or the new one.
# unsaved: a new album killed before its first save (photos moved in or
# copied in), and the editor killed between storing an edit into a photo
# file and saving the album.
#   crash-under-xvfb.sh <build folder> moves|unsaved
set -u
build=$(cd "${1:?build folder}" && pwd)
part=${2:?moves or unsaved}
if [ -z "${CRASH_INSIDE:-}" ]; then
    work=$(mktemp -d)
    [ -n "${CRASH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    private_home "$work"
    export WORK=$work CRASH_INSIDE=1
    rerun_on_virtual_screen "$build" "$part"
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
[ "$part" = moves ] && for case in 0:ja 1:nein 60:ja 119:nein; do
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

# A new album killed before its first save while photos were moved or
# copied in: its photos folder and its list of moved photos (for copies only
# its mark), and no album file. Its shelf shows a book for it at the next
# start, and that book, as "Neues Album" with its name, offers the photos as
# the open after a crash does. Copying leaves the card whole, and "Nein" puts
# the copies into the trash.
trash=$HOME/.local/share/Trash/files
[ "$part" = unsaved ] && for case in move:ja move:nein copy:ja copy:nein; do
    how=${case%:*} answer=${case#*:}
    step "a new album killed before its first save while photos were ${how}d in, then $answer"
    fresh_album
    rm -f "$album"
    rm -rf "$trash"
    "$helper" ${how}new "$build/bin" "$album" "$card" >"$WORK/move.out" 2>>"$WORK/helper.log" &
    pid=$!
    for i in $(seq 1500); do
        [ "$(count_in "$photos")" -ge 30 ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.01
    done
    kill -KILL $pid
    wait $pid 2>/dev/null
    code=$?
    [ $code = 137 ] || fail "the new album's program ended with $code before the kill"
    [ -f "$album" ] && fail "the new album was saved before the kill"
    arrived=$(count_in "$photos")
    if [ $how = move ]; then
        check_every_photo "the new album killed"
        offer=" $arrived Datei(en) wurde(n) von ihrem Originalspeicherort"
    else
        [ "$(count_in "$card")" = 120 ] || fail "copying took photos from the card"
        offer=" $arrived Datei(en) wurde(n) in den Photoordner des Albums kopiert"
    fi
    # Ja through the book on the shelf, Nein through "Neues Album".
    opening=openbook
    [ "$answer" = nein ] && opening=opennew
    "$helper" $opening "$build/bin" "$album" "$answer" >"$WORK/open.out" 2>>"$WORK/helper.log"
    code=$?
    [ $code = 0 ] || fail "$opening: opening the new album again ended with $code: $(cat "$WORK/open.out")"
    [ $opening = openbook ] && { grep -qx 'Bücher: .*Italien.*' "$WORK/open.out" ||
        fail "the shelf shows no book of the new album: $(head -1 "$WORK/open.out")"; }
    grep -qF "$offer" "$WORK/open.out" ||
        fail "the new album did not offer the $arrived ${how}d photos: $(cat "$WORK/open.out")"
    if [ "$answer" = ja ]; then
        items=$(tr -d '\r' <"$album" 2>/dev/null | grep -c '^ <Photo>')
        [ "$items" = "$arrived" ] || fail "after Ja the new album holds $items photos, not the $arrived ${how}d ones"
        [ -f "$list" ] && fail "after Ja and saving, the new album's photos are still listed"
    else
        [ "$(count_in "$photos")" = 0 ] || fail "after Nein photos stay in the new album's photos folder"
        [ $how = copy ] && [ "$(count_in "$trash")" != "$arrived" ] &&
            fail "after Nein the trash holds $(count_in "$trash") copies, not $arrived"
        [ "$(count_in "$card")" = 120 ] || fail "after Nein the card holds $(count_in "$card") photos, not 120"
    fi
    [ $how = copy ] && [ "$(count_in "$card")" != 120 ] && fail "after $answer copies were taken from the card"
done

# The photos folder's files a user sees, other than the photo itself.
visible_extras() { (cd "$photos" && ls | grep -vx 'IMG_0001.jpg'); }

# Killed between storing an edit into a photo file and saving the album (the
# new file in place), or while the new file was being put in place (the
# photo's own file moved aside): no second file of the photo shows, and the
# next open puts the original back, as the album still holds the edit.
[ "$part" = unsaved ] && for moment in store storeplacing; do
    step "killed at $moment, before the album was saved"
    rm -rf "$shelf"
    mkdir -p "$photos"
    cp "$WORK/photo/one.jpg" "$photos/IMG_0001.jpg"
    printf '<Header>\r\n Version=3.0\r\n Caption=Italien\r\n</Header>\r\n<Photos>\r\n <Photo>\r\n  FileName=<AlbumPhotosPath>/IMG_0001.jpg\r\n  Arc=180\r\n </Photo>\r\n</Photos>\r\n' >"$album"
    touch -d '-1 minute' "$album"
    : >"$WORK/store.out"
    "$helper" $moment "$build/bin" "$album" >"$WORK/store.out" 2>>"$WORK/helper.log" &
    pid=$!
    for i in $(seq 1500); do
        grep -q stored "$WORK/store.out" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.01
    done
    kill -KILL $pid
    wait $pid 2>/dev/null
    code=$?
    [ $code = 137 ] || fail "$moment: the storing program ended with $code before the kill"
    [ $moment = store ] && cmp -s "$photos/IMG_0001.jpg" "$WORK/photo/one.jpg" &&
        fail "the edit was not stored into the photo file"
    [ -z "$(visible_extras)" ] || fail "$moment: the kill left a second file of the photo: $(visible_extras)"
    "$helper" open "$build/bin" "$album" abbrechen >"$WORK/open.out" 2>>"$WORK/helper.log"
    code=$?
    [ $code = 0 ] || fail "$moment: opening after the store ended with $code"
    cmp -s "$photos/IMG_0001.jpg" "$WORK/photo/one.jpg" ||
        fail "$moment: the album still turns its photo, but the photo file is not the original"
    tr -d '\r' <"$album" | grep -qx '  Arc=180' || fail "$moment: the album lost its turn"
    [ -z "$(find "$photos" -name '.*.original' -o -name '.*.backup')" ] ||
        fail "$moment: copies of the photo stay hidden: $(ls -A "$photos")"
    [ -z "$(visible_extras)" ] || fail "$moment: a second file of the photo stays: $(visible_extras)"
done

if [ "$part" = moves ]; then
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
fi

[ $failed = 0 ] || cat "$WORK/helper.log" >&2
step "end"
exit $failed
