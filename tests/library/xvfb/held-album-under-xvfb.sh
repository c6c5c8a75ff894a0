#!/bin/bash
# Two editors: the first has the album "Italien" open (see HeldAlbum.cpp).
# The second, with its own album "Spanien" whose photo has the same name,
# exports it as "Italien" into the first one's folder, deletes and renames
# the shelf holding the first one's album, and moves the library; every
# question is answered "Ja". Each is refused with the message the open gives,
# and every file of the first one's album stays byte for byte.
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

"$helper" hold "$build/bin" "$italien" >"$WORK/hold.out" 2>>"$WORK/helper.log" &
holder=$!
for i in $(seq 600); do
    grep -q open "$WORK/hold.out" && break
    kill -0 $holder 2>/dev/null || break
    sleep 0.1
done
grep -q open "$WORK/hold.out" || { fail "the first editor did not open its album"; exit 1; }
cp -a "$shelf" "$WORK/before"

for work in "export:$shelf:Italien" "deleteshelf:$library/Reisen:" "renameshelf:$library/Reisen:Ferien" \
    "movelibrary:$library:$HOME/Neu"; do
    IFS=: read -r what path name <<<"$work"
    echo "held: $what"
    "$helper" "$what" "$build/bin" "$spanien" "$path" $name >"$WORK/work.out" 2>>"$WORK/helper.log"
    code=$?
    [ $code = 0 ] || fail "$what: the second editor ended with $code"
    grep -qF "ist bereits in einem anderen Fenster von Tesmo Korvi geöffnet." "$WORK/work.out" ||
        fail "$what: the second editor did not say the album is open elsewhere: $(cat "$WORK/work.out")"
    diff -r "$WORK/before" "$shelf" >/dev/null || fail "$what: the first editor's album changed: $(ls -laR "$shelf")"
    [ -e "$HOME/Neu/Reisen" ] && fail "$what: the library was copied"
    [ -d "$library/Ferien" ] && fail "$what: the shelf was renamed"
done
kill -0 $holder 2>/dev/null || fail "the first editor ended"
kill -KILL $holder
wait $holder 2>/dev/null
[ $failed = 0 ] || cat "$WORK/helper.log" >&2
exit $failed
