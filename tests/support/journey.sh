# What every end-to-end journey script needs: a home of its own in the state
# the journey starts from, a virtual screen, and the helpers that drive the
# programs there. A journey script begins with
#   build=$(cd "${1:?build folder}" && pwd)
#   source "$(dirname "$0")/../support/journey.sh"
#   journey_home <state> [<item>:<key>=<value>]...
# Called outside the virtual screen, journey_home makes the home under a
# temporary folder (removed at the end), starts a virtual screen of
# 1024 x 768 and runs the script again inside it, then ends with its exit
# code. Inside, it returns with the home set up and these at hand:
#   $library, $album      the library and, from the state album on, the album
#                         "Italien" on the shelf "Reisen" (its photos in
#                         $photos); $WORK, the temporary folder
#   step <text>           a line in the test's log, with the seconds so far
#   start_editor [<album file>]   starts the editor ($korvo, its log in
#                         $WORK/korvo.log)
#   end_editor [<process id> <which editor>]   closes the editor that has
#                         the keyboard with Alt+F4, waits for it (the one
#                         started last, unless told) to end and checks that
#                         it ended with exit status 0; every editor started
#                         is watched: a step while one has gone without it
#                         fails
#   open_photo_list [<mount commands>]   starts the editor on the album, in
#                         its editing mode, on the page "Photos", with no
#                         unsaved change; with mount commands, as
#                         start_editor_mounting does
#   own_mounts_or_skip <what for>   for a journey whose editor needs a mount
#                         namespace of its own (start_editor_mounting):
#                         where the system allows none (a chroot refuses a
#                         user's own, a container may refuse any), ends the
#                         journey with ctest's skip code 77; called before
#                         journey_home
#   start_editor_mounting <mount commands> [<album file>]   starts the editor
#                         as start_editor does, in that mount namespace,
#                         where the shell commands (mount ...) ran first; they
#                         see the journey's exported variables
#   open_library_edit     starts the editor on the library, in its editing
#                         mode
#   save_as_viewer_album  from the photo list: "Speichern unter..." > "Als
#                         Viewer" into the home folder, OK (pictured as
#                         1-export and 2-where); waits until the editor is
#                         back on its library and checks that the album
#                         $viewer_album ($HOME/Italien) carries the photos,
#                         the video and the sound
#   open_page_view        starts the editor on the album, which opens on its
#                         cover (pictured as 1-cover); the mouse at the
#                         cover's upper right raises the icon bar of the show
#                         modes, whose two-page view the cover then opens in
#   open_program_settings <title of the main window>   "Einstellungen..." from
#                         its "Menü", waiting until the settings have the
#                         keyboard
#   wait_file <file> <test> [<seconds>]   until `test <test> <file>` holds
#   item_lines <n> [<album file>]   the album file's lines of its item n,
#                         trimmed
#   save_album            a click on "Speichern" of the open album, waiting
#                         until the album file changed
#   store_into_original <picture> <seconds>   "Aktionen" > "Bearbeitungen in
#                         Datei übernehmen..." for the item chosen in the
#                         list, into the original file, OK on what to store
#                         (pictured first); waits until the storing ends
#   picture_size <file>   a picture file's size as "<width>x<height>"
#   type_text <text>      typed through the X input helper
#   photo_cell <item>     the middle of the item's picture in the photo list
#   cell_picture <item>   that picture's place, "<left> <top> 90 90", for area
#   caption <text>        typed into the caption box of the property panel,
#                         over what it held, for the item chosen in the list
#   picture_until <picture> <check> [<argument>...]   screen pictures under
#                         that name until `<check> <picture> <argument>...`
#                         holds, for what is drawn in the background (10 s)
#   shelf_third_place <picture> book|wood   true when the library's shelf
#                         in that picture holds a third book (two albums
#                         and the book for a new one), or holds none
#   close_bubbles <what>  waits for the help bubbles the editor shows where
#                         the user comes for the first time, and closes them
#                         with a click; fails when none come or they stay
#   stop <message>        a failed check after which the journey cannot go on
# and everything of screen-script.sh and screen-windows.sh. Pictures are
# named e2e-<journey>-*.png, after the script's name; a failed journey
# leaves the editor's messages beside them, in e2e-<journey>-korvo.log.
# A popup menu is a window titled "korvo": click_in korvo <x> <y> picks a line.
# The states, each with all of the one before:
#   fresh    a home as a desktop session leaves it, before the first start,
#            with the user's folder ~/Urlaub: ten photos bild01.jpg ..
#            bild10.jpg (JPEG, 800 x 600, each another picture), the video
#            film.avi (three seconds) and the sound Ton/meer.wav
#   library  the first start behind: the library "Meine Alben" in
#            ~/.local/share/Tesmo with the sample albums, and every help
#            bubble seen
#   album    the shelf "Reisen" with the album "Italien": the ten photos
#            and the video as they come from ~/Urlaub, in that order
# The arguments after the state add lines to the album's items, such as
# "1:Arc=90" or "4:SoundFile=\$HOME/Urlaub/Ton/meer.wav" (\$HOME becomes the
# journey's home). The array journey_screen_options, when set, gives the
# virtual screen's X server options of its own (-ac: every client may connect).

support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -n "${journey_screen_options+set}" ] || journey_screen_options=()
journey_name=$(basename "$0" -under-xvfb.sh)

# The photos, the video and the sound in the user's folder ~/Urlaub.
journey_urlaub() {
    local folder=$HOME/Urlaub n=0 pattern
    mkdir -p "$folder/Ton"
    for pattern in smpte snow checkers-8 circular smpte75 gamut ball pinwheel spokes colors; do
        n=$((n + 1))
        gst-launch-1.0 -q videotestsrc pattern=$pattern num-buffers=1 ! video/x-raw,width=800,height=600 ! \
            jpegenc ! filesink location="$folder/$(printf 'bild%02d.jpg' $n)" || return 1
    done
    gst-launch-1.0 -q audiotestsrc wave=sine freq=440 num-buffers=100 ! audioconvert ! wavenc ! \
        filesink location="$folder/Ton/meer.wav" || return 1
    gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=75 ! \
        video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! avimux ! filesink location="$folder/film.avi"
}

# The settings store after the first start: the chosen library, no welcome
# page, every help bubble seen.
journey_settings() {
    local n
    {
        printf '[Software\\Tesmo\\Korvi\\Main]\n'
        printf '"LibraryPath"=sz:"%s"\n"FirstStart2"=dword:0\n"WelcomePage"=dword:0\n' "$library"
        printf '[Software\\Tesmo\\Korvi\\HelpBubbles]\n'
        for n in $(seq 0 40); do
            printf '"%d"=dword:1\n' "$n"
        done
    } >"$TESMO_CONFIG_DIR/HKEY_CURRENT_USER.reg"
}

# The album Italien as the editor saves it, its files copied from ~/Urlaub.
journey_album() { # [<item>:<key>=<value>]...
    local n name extra line
    mkdir -p "$photos"
    cp "$HOME"/Urlaub/bild*.jpg "$HOME/Urlaub/film.avi" "$photos/" || return 1
    {
        printf '<Header>\n Version=3.0\n Caption=Italien\n Cover=Default\n DefPath=<AlbumPhotosPath>\n</Header>\n<Photos>\n'
        for n in $(seq 11); do
            name=$(printf 'bild%02d.jpg' $n)
            [ $n = 11 ] && name=film.avi
            printf ' <Photo>\n  FileName=<AlbumPhotosPath>\\%s\n' "$name"
            [ $n = 11 ] && printf '  ItemType=1\n'
            for extra in "$@"; do
                line=${extra#*:}
                [ "${extra%%:*}" = $n ] && printf '  %s\n' "${line//\$HOME/$HOME}"
            done
            printf ' </Photo>\n'
        done
        printf '</Photos>\n'
    } | sed 's/$/\r/' >"$album"
}

journey_paths() {
    library="$HOME/.local/share/Tesmo/Meine Alben"
    album="$library/Reisen/Italien.kvb"
    photos="$library/Reisen/Italien_Photos"
}

journey_home() { # <state> [<item>:<key>=<value>]...
    local state=$1
    shift
    if [ -z "${JOURNEY_INSIDE:-}" ]; then
        WORK=$(mktemp -d)
        trap 'rm -rf "$WORK"' EXIT
        # A home of its own, as a desktop session leaves it.
        source "$support/virtual-screen.sh"
        private_home "$WORK"
        journey_paths
        journey_urlaub || exit 1
        case $state in
        fresh) ;;
        library | album)
            mkdir -p "$library"
            cp -r "$build/bin/Samples/." "$library/"
            journey_settings
            if [ "$state" = album ]; then
                mkdir -p "$library/Reisen"
                journey_album "$@" || exit 1
            fi
            ;;
        *)
            echo "journey_home: no state $state" >&2
            exit 1
            ;;
        esac
        export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer WORK JOURNEY_INSIDE=1
        virtual_screen "${journey_screen_options[@]}" -- "$0" "$build"
        local code=$?
        # A failed journey leaves the editor's messages beside its pictures,
        # and shows their end in its own output.
        if [ $code != 0 ] && [ -s "$WORK/korvo.log" ]; then
            cp "$WORK/korvo.log" "$build/snapshots/e2e-$journey_name-korvo.log"
            echo "$journey_name: the end of the editor's messages:" >&2
            tail -n 20 "$WORK/korvo.log" >&2
        fi
        exit $code
    fi
    journey_paths
}

# ------------------------------------------------------------ on the virtual screen
if [ -n "${JOURNEY_INSIDE:-}" ]; then
    source "$support/screen-windows.sh"
    shot_prefix=e2e-$journey_name${SCREEN_WINDOW_MANAGER:+-$SCREEN_WINDOW_MANAGER}
    source "$support/screen-script.sh"
fi
journey_started=$SECONDS

step() {
    echo "$journey_name: $* ($((SECONDS - journey_started)) s)"
    lives
}
type_text() { "$xin" type "$1" || fail "no typing of $1"; }
# The photo list's cells: four in a row, 130 pixels apart.
photo_cell() { # <item>
    echo $((80 + (($1 - 1) % 4) * 130)) $((250 + (($1 - 1) / 4) * 120))
}
cell_picture() { # <item>
    set -- $(photo_cell "$1")
    echo $(($1 - 44)) $(($2 - 47)) 90 90
}
caption() { # <text>
    click 758 237
    key a ctrl
    type_text "$1"
}
stop() {
    fail "$*"
    step "stopped"
    exit 1
}

close_bubbles() { # <what the bubbles tell about>
    local what=$1 n k place
    for n in $(seq $((150 * screen_patience))); do
        [ -n "$(help_bubbles)" ] && break
        sleep 0.2
    done
    if [ -z "$(help_bubbles)" ]; then
        fail "no help bubbles about $what"
        return
    fi
    sleep 0.5
    # A click on a bubble closes it and, a moment later, the others; one that
    # stays gets a click of its own.
    for n in $(seq 10); do
        place=$(help_bubbles | head -1)
        [ -z "$place" ] && return
        set -- $place
        click $(($1 + $3 / 2)) $(($2 + $4 / 2))
        for k in $(seq 15); do
            [ -z "$(help_bubbles)" ] && return
            sleep 0.2
        done
    done
    fail "the help bubbles about $what stay"
}

own_mounts_or_skip() { # <what for>
    # A mount namespace of a user's own, or, for root, a plain one (it needs
    # the root folder to be a mount point, which a chroot's may not be).
    if unshare -rm true 2>/dev/null; then
        own_mounts=(unshare -rm)
    elif unshare -m true 2>/dev/null; then
        own_mounts=(unshare -m)
    else
        echo "e2e_${journey_name//-/_}: skipped: the system allows no mount namespace of its own for $1"
        exit 77
    fi
}
start_editor_mounting() { # <mount commands> [<album file>]
    local commands=$1
    shift
    "${own_mounts[@]}" sh -c "$commands"' && exec "$0" "$@"' "$build/bin/korvo" "$@" 2>>"$WORK/korvo.log" &
    korvo=$!
    watch "$korvo" "the editor"
}
start_editor() { # [<album file>]
    "$build/bin/korvo" "$@" 2>>"$WORK/korvo.log" &
    korvo=$!
    watch "$korvo" "the editor"
}
end_editor() { # [<process id> <which editor>]
    local pid=${1:-$korvo}
    [ -z "${2:-}" ] || [ -z "${watched[$pid]:-}" ] || watched[$pid]=$2
    key F4 alt
    ended "$pid" 30
    [ "$pid" = "${korvo:-}" ] && korvo=
}

open_photo_list() { # [<mount commands>]
    if [ $# -gt 0 ]; then
        start_editor_mounting "$1" "$album"
    else
        start_editor "$album"
    fi
    wait_for "Italien - Tesmo Korvi" 60 || stop "the album did not open"
    settle
    click 420 14                                # Bearbeiten
    settle
    click 208 149                               # the tab "Photos"
    settle
    # Opened the first time, the album makes the small pictures of its photo
    # list and keeps them with itself, a change: saved at once, the journey
    # goes on from an album without changes.
    local n
    for n in $(seq $((20 * screen_patience))); do
        [ "$(tr -d '\r' <"$album" | grep -c '^  ThumbNailIndex=[1-9]')" = 10 ] && return
        click 958 145                           # Speichern
        sleep 1
    done
    stop "the album does not keep the small pictures of its photos"
}

save_as_viewer_album() {
    click 826 145                               # Speichern unter...
    wait_for "Album speichern unter" || stop "no dialog to save the album under another name"
    click_in "Album speichern unter" 56 245     # Als Viewer
    wait_for "Album exportieren" || stop "the dialog does not offer the export"
    click_in "Album exportieren" 268 118        # the home folder
    picture 1-export
    click_in "Album exportieren" 303 394        # OK
    viewer_album=$HOME/Italien
    # The export copies the viewer's runtime too: on a busy machine that takes a while.
    local n note_width note_height
    for n in $(seq $((600 * screen_patience))); do
        [ -x "$viewer_album/Italien" ] && [ -f "$viewer_album/Italien.kvb" ] && break
        sleep 0.2
    done
    [ -x "$viewer_album/Italien" ] || stop "no viewer album in the home folder"
    # Where no file manager shows the folder, the editor says where the album went.
    # Its OK button lies at its bottom right, wherever the note's width puts it.
    if wait_for "Tesmo Korvi 3" 30; then
        picture 2-where
        read -r _ _ note_width note_height < <(window_place "Tesmo Korvi 3")
        click_in "Tesmo Korvi 3" $((note_width - 52)) $((note_height - 23))   # OK
        wait_gone "Tesmo Korvi 3" || fail "the note on where the viewer album went stays"
    fi
    wait_for "Tesmo Korvi" 120 || fail "the editor is not back on its library after the export"
    [ "$(ls "$viewer_album/Italien_Photos"/bild*.jpg 2>/dev/null | wc -l)" = 10 ] ||
        fail "the viewer album does not carry the ten photos"
    [ -f "$viewer_album/Italien_Photos/film.avi" ] || fail "the viewer album does not carry the video"
    # The sound travels in the album's photos folder, with the fourth photo.
    item_lines 4 "$viewer_album/Italien.kvb" | grep -qxF 'SoundFile=<AlbumPhotosPath>\meer.wav' &&
        cmp -s "$viewer_album/Italien_Photos/meer.wav" "$HOME/Urlaub/Ton/meer.wav" ||
        fail "the viewer album does not carry the fourth photo's sound"
}

open_page_view() {
    local n
    start_editor "$album"
    wait_for "Italien - Tesmo Korvi" 60 || stop "the album did not open"
    settle
    # Light icons over the dark cover.
    for n in $(seq 20); do
        "$xin" move $((990 - n % 4)) 40
        sleep 0.3
        picture 1-cover
        set -- $(area 1-cover 920 38 30 24)
        [ "$3" -gt 90 ] && break
    done
    [ "$3" -gt 90 ] || stop "no icon bar of the show modes"
    click 934 50                                # Seitenansicht (Zwei Seiten)
    settle
    click 512 400                               # the cover opens the album
    wait_for "Seitenansicht" 30 || stop "no page view"
}

open_program_settings() { # <title of the main window>
    click_in "$1" 850 14                        # Menü
    wait_for korvo 10
    click_in korvo 73 10                        # the menu's first line, "Einstellungen..."
    wait_focus Einstellungen || stop "no program settings"
    sleep 0.5
}
open_library_edit() {
    start_editor
    wait_for "Tesmo Korvi" 60 || stop "the editor did not start"
    settle
    click_in "Tesmo Korvi" 420 14               # Bearbeiten
    settle
}

wait_file() { # <file> <test> [<seconds>]
    within "${3:-10}" test "$2" "$1"
}

save_album() {
    local before n
    before=$(date -r "$album" +%s.%N 2>/dev/null)
    click 958 145                               # Speichern
    for n in $(seq $((50 * screen_patience))); do
        [ "$(date -r "$album" +%s.%N 2>/dev/null)" != "$before" ] && return 0
        sleep 0.2
    done
    fail "the album file did not change on saving"
}

store_into_original() { # <picture> <seconds>
    local where="Bearbeitungen in Photodatei übernehmen" how="Bearbeitungen in Photodatei speichern"
    click 750 700                               # Aktionen
    settle
    click_in korvo 141 56                       # the menu's last line, "Bearbeitungen in Datei übernehmen..."
    wait_for "$where" || stop "no question where to store the edits"
    click_in "$where" 35 99                     # "In der bisherigen (Original-) Datei"
    click_in "$where" 220 300                   # OK
    wait_for "$how" || stop "no choice of what to store"
    sleep 0.5
    picture "$1"
    click_in "$how" 220 342                     # OK: what the album shows, as the file was
    wait_gone "$how" "$2" || fail "the storing does not end"
}
picture_size() { # <file>
    vipsheader "$1" | grep -o ' [0-9]*x[0-9]* ' | tr -d ' '
}

item_lines() { # <n> [<album file>]
    tr -d '\r' <"${2:-$album}" | awk -v n="$1" '/^ <Photo>/ {i++; next} /^ <\/Photo>/ {next}
        i == n && /=/ {sub(/^ +/, ""); print}'
}

picture_until() { # <picture> <check> [<argument>...]
    local n
    for n in $(seq $((20 * screen_patience))); do
        picture "$1"
        "$2" "$1" "${@:3}" && return 0
        sleep 0.5
    done
    return 1
}

shelf_third_place() { # <picture> book|wood
    # The right edge of the third place: a red book, or the shelf's light
    # wood beside the shadow of the second.
    local want=$2
    set -- $(area "$1" 450 250 10 160)
    if [ "$3" -lt 90 ]; then [ "$want" = book ]; else [ "$want" = wood ]; fi
}
