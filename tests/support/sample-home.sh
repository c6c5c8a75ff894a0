# A home, a settings store and a library of their own under <work>, holding a
# copy of the sample albums, with the first start and every help bubble
# already behind: a bubble coming up would take the keys a script sends.
# Sourced by the scripts that drive the editor on a virtual screen.
#   sample_home <work folder> <build folder>
# and a small album of generated photos beside them (probe_album below).
# welcome_without_bubbles: the editor of that home starts on the welcome
# page, still without bubbles.
sample_home() {
    local work=$1 build=$2 state
    source "$(dirname "${BASH_SOURCE[0]}")/virtual-screen.sh"
    private_home "$work"
    mkdir -p "$work/Alben"
    cp -r "$build/bin/Samples/." "$work/Alben/"
    cat >"$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg" <<REG
[Software\\Tesmo\\Korvi\\Main]
"LibraryPath"=sz:"$work/Alben"
"FirstStart2"=dword:0
"WelcomePage"=dword:0
REG
    {
        printf '[Software\\Tesmo\\Korvi\\HelpBubbles]\n'
        for state in $(seq 0 40); do printf '"%d"=dword:1\n' "$state"; done
    } >>"$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
}

welcome_without_bubbles() {
    sed -i 's/"WelcomePage"=dword:0/"WelcomePage"=dword:1/' "$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
}

# probe_album <work folder> <lines for each photo> <pattern>...: the album
# Alben/Probe.kvb of one 1600 x 1200 JPEG, as a camera writes it, per
# GStreamer test pattern, named "Bild 1", "Bild 2", ...
probe_album() {
    local work=$1 extra=$2 photos=$1/Alben/Probe_Photos n=0 pattern
    shift 2
    mkdir -p "$photos"
    {
        printf '<Header>\n Version=3.0\n Caption=Probe\n Cover=Default\n DefPath=<AlbumPhotosPath>\n</Header>\n<Photos>\n'
        for pattern in "$@"; do
            n=$((n + 1))
            gst-launch-1.0 -q videotestsrc pattern="$pattern" num-buffers=1 ! video/x-raw,width=1600,height=1200 ! \
                jpegenc ! filesink location="$photos/bild$n.jpg" || return 1
            printf ' <Photo>\n  Caption=Bild %d\n  FileName=<AlbumPhotosPath>\\bild%d.jpg\n%s </Photo>\n' $n $n "$extra"
        done
        printf '</Photos>\n'
    } >"$work/Alben/Probe.kvb"
}

# film_album <work folder> <lines for each item> <frames> <frames a second>:
# the album Alben/Film.kvb of a photo "Vorher", a video "Film" of a ball
# moving at its own size of 320 x 240, as cameras write it (motion JPEG in
# AVI) with that many frames, and a photo "Nachher".
film_album() {
    local work=$1 extra=$2 frames=$3 rate=$4 film=$1/Alben/Film_Photos
    mkdir -p "$film"
    gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=1 ! video/x-raw,width=1600,height=1200 ! \
        jpegenc ! filesink location="$film/vorher.jpg" || return 1
    gst-launch-1.0 -q videotestsrc pattern=ball num-buffers="$frames" ! \
        video/x-raw,width=320,height=240,framerate="$rate"/1 ! jpegenc ! avimux ! filesink location="$film/film.avi" ||
        return 1
    gst-launch-1.0 -q videotestsrc pattern=snow num-buffers=1 ! video/x-raw,width=1600,height=1200 ! \
        jpegenc ! filesink location="$film/nachher.jpg" || return 1
    {
        printf '<Header>\n Version=3.0\n Caption=Film\n Cover=Default\n DefPath=<AlbumPhotosPath>\n</Header>\n<Photos>\n'
        printf ' <Photo>\n  Caption=Vorher\n  FileName=<AlbumPhotosPath>\\vorher.jpg\n%s  Animation=0\n </Photo>\n' "$extra"
        printf ' <Photo>\n  Caption=Film\n  FileName=<AlbumPhotosPath>\\film.avi\n  ItemType=1\n%s  Animation=0\n </Photo>\n' "$extra"
        printf ' <Photo>\n  Caption=Nachher\n  FileName=<AlbumPhotosPath>\\nachher.jpg\n%s  Animation=0\n </Photo>\n' "$extra"
        printf '</Photos>\n'
    } >"$work/Alben/Film.kvb"
}
