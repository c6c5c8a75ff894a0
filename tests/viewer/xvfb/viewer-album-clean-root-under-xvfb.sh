#!/bin/bash
# Plays an exported viewer album on a bare Debian 12 system, which has
# neither the album program nor Qt, GStreamer, X libraries, a sound server or
# fonts: Debian's minimal installation (debootstrap's minbase), made once
# from the Debian archive and kept in ~/.cache/korvi-clean-root (or below
# $XDG_CACHE_HOME) under a key of what it holds. The album has a sound of
# each type the album program accepts on its photos, as users' files come
# (an MP3 with a Xing header, an ID3v2 tag with a cover picture, APEv2 and
# ID3v1 tags; MIDI of format 1; WAV with a LIST chunk; WMA), and
# a video of each kind (H.264 in MP4, motion JPEG in AVI, Windows Media in
# ASF) at its end. A user other than the album's owner starts it through the
# album's autorun inside the bare system (chroot) on a virtual screen, with
# the album read-only as on a disc: the welcome window,
# the title page, the show, in which each photo shows, each video plays and
# GStreamer reports each sound decoded (by the decoder of its type), and the
# goodbye window, after which the viewer ends with exit code 0; the sound
# library finds its configuration in the album. Pictures go
# to <build>/snapshots/clean-root-*.png.
#   viewer-album-clean-root-under-xvfb.sh <build folder> <source folder>
# Needs root (for chroot and mounts), debootstrap and the network the first
# time; where one of them is missing it says so and ends with exit code 77.
set -u

build=$(cd "${1:?build folder}" && pwd)
source_dir=$(cd "${2:?source folder}" && pwd)
album=$build/viewer-album-clean-root
name=Sommerurlaub
me=$(basename "$0" .sh)
skip() {
    echo "$me: SKIPPED: $*"
    exit 77
}

source "$source_dir/tests/support/clean-root.sh"

case "${3:-}" in
'')
    clean_root_or_skip
    source "$source_dir/tests/support/viewer-album.sh"
    export_viewer_album "$build" "$name" "$album" every-type || exit 1
    # The mounts live in a namespace of their own and end with it.
    unshare --mount --propagation private -- "$0" "$build" "$source_dir" --mounts "$root"
    exit $?
    ;;
--mounts)
    root=$4
    clean_root_mounts && clean_root_album "$album" || skip "the bare system's folders cannot be mounted here"
    # The display lets every client in, so the viewer needs no XAUTHORITY.
    source "$source_dir/tests/support/virtual-screen.sh"
    virtual_screen -ac -- "$0" "$build" "$source_dir" --inside "$root"
    exit $?
    ;;
esac

# ------------------------------------------------------------ on the virtual screen
root=$4
shot_prefix=clean-root
source "$source_dir/tests/support/screen-windows.sh"
source "$source_dir/tests/support/viewer-album.sh"
source "$source_dir/tests/support/screen-script.sh"
unset XAUTHORITY

# GStreamer writes what its sound decoders pass on: the decoders of MP3 and
# WMA, the synthesizer of MIDI and the reader of WAV.
log=/tmp/gstreamer.log
viewer_root=$root
viewer_env=(GST_DEBUG=audiodecoder:6,fluiddec:6,wavparse:6 GST_DEBUG_NO_COLOR=1 GST_DEBUG_FILE=$log)
show() { viewer_show "$@" "$album/$name.kvb"; }
viewer_log=$shots/clean-root-viewer.log
: >"$viewer_log"
play_viewer_album /album/autorun clean-root show
cat "$viewer_log" >&2
# The sound library found its configuration in the album: the bare system
# has none.
if grep -qs "Cannot access file" "$viewer_log"; then
    fail "the sound library looked for its configuration outside the album: $(grep -m1 "Cannot access file" "$viewer_log")"
fi

# Each sound was decoded: the decoder of its type passed on what it decoded.
for sound in "MP3 push_forward:<(avdec_mp3|mpg123audiodec)[-0-9]*> pushing buffer" \
    "MIDI produce_samples:<fluiddec[0-9]*> duration" "WAV stream_data:<wavparse[0-9]*> Got buffer" \
    "WMA push_forward:<avdec_wmav[12][-0-9]*> pushing buffer"; do
    grep -qsE "${sound#* }" "$root$log" ||
        fail "GStreamer decoded nothing of the ${sound%% *} sound"
done
# The MIDI sound was played with the sound font the album carries.
grep -qs "loaded soundfont file /album/sysfiles/share/sounds/sf2/" "$root$log" ||
    fail "GStreamer played the MIDI sound without the album's sound font"
[ $failed = 0 ] || cp "$root$log" "$shots/clean-root-gstreamer.log" 2>/dev/null
exit $failed
