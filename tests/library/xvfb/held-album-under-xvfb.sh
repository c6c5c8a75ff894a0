#!/bin/bash
# Two editors: the first has the album "Italien" open (see HeldAlbum.cpp).
# The second, with its own album "Spanien" whose photo has the same name,
# exports it as "Italien" into the first one's folder, imports an album
# "Italien" of its own into the first one's shelf, deletes and renames the
# shelf holding the first one's album, and moves the library; every
# question is answered "Ja". Each is refused with the message the open
# gives, every file of the first one's album stays byte for byte, and
# nothing goes into the trash. Then a first editor's new album, not saved
# yet, holds its name: the second one neither renames an album to it nor
# drops a book of that name onto its shelf.
# Before that, while the second one's question to delete the shelf (and its
# name dialog to rename it) is up, a first editor opening "Italien" is
# refused with a message that names the shelf; the second one then answers
# "Nein".
#   held-album-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
if [ -z "${HELD_INSIDE:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run TESMO_CONFIG_DIR=$work/config WORK=$work HELD_INSIDE=1
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    mkdir -p "$HOME" "$TESMO_CONFIG_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
    source "$(dirname "$0")/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build"
    exit $?
fi

helper=$build/tests/held_album_under_xvfb
library=$HOME/Alben
shelf=$library/Reisen/Italien
italien=$shelf/Italien.kvb
spanien=$library/Spanien.kvb
failed=0
fail() {
    echo "held: FAILED: $*" >&2
    failed=1
}
album_file() { # <caption> <photo>
    printf '<Header>\r\n Version=3.0\r\n Caption=%s\r\n</Header>\r\n<Photos>\r\n <Photo>\r\n  FileName=<AlbumPhotosPath>/%s\r\n  Caption=%s\r\n </Photo>\r\n</Photos>\r\n' "$1" "$2" "$1"
}
mkdir -p "$shelf/Italien_Photos" "$library/Spanien_Photos" "$WORK/photo"
gst-launch-1.0 -q videotestsrc pattern=snow num-buffers=1 ! video/x-raw,width=64,height=48 ! jpegenc ! \
    filesink location="$shelf/Italien_Photos/bild01.jpg" || { fail "no photo"; exit 1; }
gst-launch-1.0 -q videotestsrc pattern=gamut num-buffers=1 ! video/x-raw,width=64,height=48 ! jpegenc ! \
    filesink location="$library/Spanien_Photos/bild01.jpg" || { fail "no photo"; exit 1; }
album_file Italien bild01.jpg >"$italien"
album_file Spanien bild01.jpg >"$spanien"
# An album "Italien" of its own, to be imported.
mkdir -p "$HOME/Import/Italien_Photos"
cp "$library/Spanien_Photos/bild01.jpg" "$HOME/Import/Italien_Photos/"
album_file Importiert bild01.jpg >"$HOME/Import/Italien.kvb"
trash=$HOME/.local/share/Trash/files
cp -a "$shelf" "$WORK/before"
# The album's files byte for byte (the editors' lock files and the shelf's
# order, written when a shelf is shown, aside), and nothing in the trash.
unchanged() { # <what>
    diff -r -x ".*.klk" -x AlbOrder.lst "$WORK/before" "$shelf" >/dev/null || fail "$1: the first editor's album changed: $(ls -laR "$shelf")"
    [ -z "$(ls -A "$trash" 2>/dev/null)" ] || fail "$1: something went into the trash: $(ls -laR "$trash")"
}

# Waits until the editor <pid>, while it runs, printed <word> into <file>.# The second editor does <what> (on <path>, with <name> where one is given):
# it ends well, says <told> and leaves the first editor's album as it was.
second_editor_refuses() { # <what> <path> <name> <told> <what it has to say>
    local code
    "$helper" "$1" "$build/bin" "$spanien" "$2" ${3:+"$3"} >"$WORK/work.out" 2>>"$WORK/helper.log"
    code=$?
    [ $code = 0 ] || fail "$1: the second editor ended with $code"
    grep -qF "$4" "$WORK/work.out" || fail "$1: the second editor did not say $5: $(cat "$WORK/work.out")"
    unchanged "$1"
}
# The first editor, still holding its album, is ended.
first_editor_ends() { # <pid>
    kill -0 "$1" 2>/dev/null || fail "the first editor ended"
    kill -KILL "$1"
    wait "$1" 2>/dev/null
}

prints() { # <pid> <file> <word>
    for i in $(seq 600); do
        grep -q "$3" "$2" && return 0
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "$3" "$2"
}

# The second editor's question is up while the first one opens the album.
for what in deleteshelf renameshelf; do
    echo "held: $what, asking"
    rm -f "$WORK/go"
    HELD_WAIT_FOR=$WORK/go "$helper" $what "$build/bin" "$spanien" "$library/Reisen" Ferien \
        >"$WORK/work.out" 2>>"$WORK/helper.log" &
    worker=$!
    if prints $worker "$WORK/work.out" asking; then
        "$helper" open "$build/bin" "$italien" >"$WORK/open.out" 2>>"$WORK/helper.log"
        code=$?
        [ $code = 0 ] || fail "$what: the opening editor ended with $code"
        grep -B1 -F "wird gerade in einem anderen Fenster von Tesmo Korvi gelöscht, umbenannt oder verschoben." \
            "$WORK/open.out" | grep -qxF "   $library/Reisen" ||
            fail "$what: the opening editor was not told which shelf is held: $(cat "$WORK/open.out")"
        grep -qx "not opened" "$WORK/open.out" || fail "$what: the album opened in the opening editor"
    else
        fail "$what: the second editor asked nothing: $(cat "$WORK/work.out")"
    fi
    echo Nein >"$WORK/go"
    wait $worker
    code=$?
    [ $code = 0 ] || fail "$what: the second editor ended with $code"
    unchanged "$what"
    [ -d "$library/Reisen" ] || fail "$what: the shelf is gone"
    [ -d "$library/Ferien" ] && fail "$what: the shelf was renamed"
done

"$helper" hold "$build/bin" "$italien" >"$WORK/hold.out" 2>>"$WORK/helper.log" &
holder=$!
prints $holder "$WORK/hold.out" open || { fail "the first editor did not open its album"; exit 1; }

for work in "export:$shelf:Italien" "import:$shelf:$HOME/Import/Italien.kvb" \
    "deleteshelf:$library/Reisen:" "renameshelf:$library/Reisen:Ferien" "movelibrary:$library:$HOME/Neu"; do
    IFS=: read -r what path name <<<"$work"
    echo "held: $what"
    second_editor_refuses "$what" "$path" "$name" "ist bereits in einem anderen Fenster von Tesmo Korvi geöffnet." \
        "the album is open elsewhere"
    [ -e "$HOME/Neu" ] && fail "$what: the new library folder was made"
    [ -d "$library/Ferien" ] && fail "$what: the shelf was renamed"
done
first_editor_ends $holder

# A first editor makes a new album "Spanien" on the shelf of "Italien" and
# saves nothing yet: only its lock file is there. A second editor neither
# renames "Italien" to that name nor drops its book "Spanien" onto that
# shelf; it says why, and every file stays byte for byte.
"$helper" newalbum "$build/bin" "$shelf/Spanien.kvb" >"$WORK/new.out" 2>>"$WORK/helper.log" &
maker=$!
prints $maker "$WORK/new.out" open || { fail "the first editor made no new album"; exit 1; }
cp -a "$library/Spanien_Photos" "$spanien" "$WORK/"
for work in "renamealbum:$italien:Spanien:ist bereits ein Album mit dem angegebenen Namen geöffnet" \
    "dropbook:$shelf::ist bereits in einem anderen Fenster von Tesmo Korvi geöffnet."; do
    IFS=: read -r what path name told <<<"$work"
    echo "held: $what onto the new album's name"
    second_editor_refuses "$what" "$path" "$name" "$told" "the name is taken"
    [ -e "$shelf/Spanien.kvb" ] && fail "$what: an album took the new album's name"
    cmp -s "$spanien" "$WORK/Spanien.kvb" && diff -r "$library/Spanien_Photos" "$WORK/Spanien_Photos" >/dev/null ||
        fail "$what: the dragged album changed"
    # What a failed case changed goes back, so that the next one starts alike.
    rm -rf "$shelf/Spanien.kvb" "$shelf/Spanien_Photos" "$shelf/Italien.kvb" "$shelf/Italien_Photos"
    cp -a "$WORK/before/." "$shelf/"
    [ -e "$spanien" ] || cp -a "$WORK/Spanien.kvb" "$spanien"
    [ -d "$library/Spanien_Photos" ] || cp -a "$WORK/Spanien_Photos" "$library/"
done
first_editor_ends $maker
[ $failed = 0 ] || cat "$WORK/helper.log" >&2
exit $failed
