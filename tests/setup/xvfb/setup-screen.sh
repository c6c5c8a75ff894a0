# What the setup's screen scripts share: a temporary home with the medium, a
# virtual screen, and the steps a user takes through the setup's pages. A
# script begins with
#   build=$(cd "${1:?build folder}" && pwd)
#   source "$(dirname "$0")/setup-screen.sh"
# Called outside the virtual screen, this makes the home under a temporary
# folder (removed at the end), writes the medium there unless `make medium`
# wrote <build>/medium, runs the script again on a virtual screen and ends
# with its exit code. Inside, it returns with these at hand:
#   $MEDIUM, $WORK        the medium and the temporary folder
#   $before               the home's listing before anything was installed
#   page <name> <w> <h>   waits for the next page of that size (centred on
#                         the one before), pictures it as <name>
#   first_page            the same for a page centred on the screen
#   page_or_message <name> <w> <h>   the same, unless a message of the setup
#                         shows first: then its text is in $message, it is
#                         answered with Enter, and this returns false
#   page_click <x> <y> <w> <h>   a click in the middle of a control of the page
#   start_from_medium     the medium's program installs the setup and starts
#                         it (through $SETUP_ENV, an env command, when set)
#   install_to_licence    the medium's program installs the setup and starts
#                         it; "Weiter", the install button and "Ja" on the
#                         licence page start the installation. Sets $setup
#                         (the installed setup program) and $setup_pid
#   install_to_links      the same, up to the links page, the program's files
#                         installed
#   links_to_finish       "Fertigstellen" leads to the finish page, on which
#                         the start of the program is turned off
#   install_to_finish     install_to_links, then links_to_finish
#   close_finish          "Schließen" on the finish page; the setup ends
#   first_start_of_the_editor [<desktop entry>]   starts the installed editor
#                         with the command of its desktop entry (the first
#                         one found unless told), answers its first start (the
#                         library, the visual effects), after which it has
#                         registered the album files with the desktop, and
#                         closes it with its own "Beenden"
#   later_start_of_the_editor [<desktop entry>]   the same once the first
#                         start is done: the editor greets no more and shows
#                         its welcome page at once
#   library_setting       the library folder the editor's settings name
#   maintain <who> [<package key>]   starts the installed setup for the
#                         maintenance of the product (Korvi_3.0 unless told),
#                         as its uninstall entry does, as $maintain (watched
#                         as <who>)
#   uninstall_from_setup [<top>] [others]  on the maintenance page of
#                         $maintain (its uninstall button at that top, 272
#                         unless told) uninstalls with "Ja" to the question,
#                         fails on any message of the setup about it, closes
#                         the finish page and, unless other packages stay,
#                         waits for the setup to remove itself
#   home_as_before        checks that the home and the system folders are as
#                         they were but for the user's library and the
#                         desktop's own folders, and that no desktop entry,
#                         MIME package, file-type key or glob of the product
#                         stayed
# and everything of screen-script.sh and screen-windows.sh. Pictures go to
# <build>/snapshots/<script name without -under-xvfb.sh>-*.png.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

if [ "${2:-}" != --inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    medium=$build/medium
    if [ ! -x "$medium/instavo" ]; then
        medium=$work/medium
        cmake -DBIN="$build/bin" -DOUT="$medium" -DDATA="$source_dir/data/setup" -DVERSION=3.0 \
            -P "$source_dir/data/setup/MakeMedium.cmake" >/dev/null || exit 1
    fi
    # Everything the programs write stays in the temporary folder, also as root.
    export HOME=$work/home TESMO_SYSTEM_ROOT=$work/system XDG_RUNTIME_DIR=$work/run
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR TESMO_CONFIG_DIR
    # A home as a desktop session leaves it.
    mkdir -p "$HOME/.config" "$HOME/.local/share" "$TESMO_SYSTEM_ROOT"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export MEDIUM=$medium WORK=$work SHOTS_PREFIX=${SHOTS_PREFIX:-$(basename "$0" -under-xvfb.sh)}
    source "$here/../../support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
source "$here/../../support/screen-windows.sh"
shot_prefix=$SHOTS_PREFIX
source "$here/../../support/screen-script.sh"
screen_w=1024
screen_h=768

# The pages are centred on the screen, each next one on the one before.
left=-1
top=-1
page() { # <name> <width> <height>
    lives
    if [ "$left" -lt 0 ]; then
        left=$(((screen_w - $2) / 2))
        top=$(((screen_h - $3) / 2))
    else
        left=$((left + (pw - $2) / 2))
        top=$((top + (ph - $3) / 2))
    fi
    pw=$2
    ph=$3
    # The page's window shows (a slow machine may take a while to get there), then paints.
    for _ in $(seq 300); do
        xwininfo -root -tree 2>/dev/null | grep -q " $2x$3+" && break
        sleep 0.2
    done
    settle
    "$grab" "$shots/$SHOTS_PREFIX-$1.png" 5000 >/dev/null 2>&1 || fail "no picture of $1"
}
first_page() { left=-1; page "$@"; }

# A message of the setup: a window under the setup's title in none of the
# sizes of its pages.
setup_message() {
    local id size
    for id in $(window_ids "Tesmo Setup: Tesmo Korvi") $(window_ids "Tesmo Setup"); do
        size=$(xwininfo -id "$id" 2>/dev/null |
            awk '/IsViewable/ {v=1} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {if (v) print w "x" h}')
        case " ${size:-417x329} " in
        " 417x329 " | " 417x337 " | " 449x337 " | " 489x401 " | " 433x289 " | " 369x313 " | " 433x345 " | \
            " 417x385 " | " 393x73 ") continue ;;
        esac
        settle
        "$grab" "$shots/$SHOTS_PREFIX-message.png" 5000 >/dev/null 2>&1
        message=$(copied_text)              # the message's text, once it has taken the key
        "$xin" key Return
        return 0
    done
    return 1
}
page_or_message() { # <name> <width> <height>
    local n
    for n in $(seq 300); do
        xwininfo -root -tree 2>/dev/null | grep -q " $2x$3+" && break
        setup_message && return 1
        sleep 0.2
    done
    page "$@"
}
page_click() { # <x> <y> <w> <h> of a control on the page
    lives
    "$xin" click $((left + $1 + $3 / 2)) $((top + $2 + $4 / 2)) || fail "no click"
}

before=$(cd "$HOME" && find . | sort)
before_system=$(cd "$TESMO_SYSTEM_ROOT" && find . | sort)

# The medium's program installs the setup and starts it: $setup, $setup_pid;
# started through $SETUP_ENV when set (an env command line for both).
start_from_medium() {
    ${SETUP_ENV:-} "$MEDIUM/instavo" || fail "the medium's setup ended with exit status $?"
    setup=$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Tesmo/Setup/instavo' 2>/dev/null | head -1)
    [ -n "$setup" ] || fail "no setup program in the setup folder"
    setup_pid=
    for _ in $(seq 50); do
        setup_pid=$(pgrep -f "^$setup" | head -1)
        [ -n "$setup_pid" ] && break
        sleep 0.2
    done
    [ -n "$setup_pid" ] && watch "$setup_pid" "the installed setup" || fail "the installed setup did not start"
}

install_to_licence() {
    start_from_medium
    first_page start 417 329
    page_click 240 296 81 25       # Weiter >
    page path 449 337
    page_click 376 112 57 57       # the install button
    page eula 489 401
    page_click 312 368 81 25       # Ja
}

install_to_links() {
    install_to_licence
    page links 369 313             # the installation ran meanwhile
}

links_to_finish() {
    page_click 280 280 81 25       # Fertigstellen
    page finished 433 345
    page_click 80 272 20 17        # Programm jetzt starten: off
}

install_to_finish() {
    install_to_links
    links_to_finish
}

close_finish() {
    page_click 344 312 81 25       # Schließen
    [ -z "$setup_pid" ] || ended "$setup_pid"
}

# The installed editor started with the command of a desktop entry (the
# first one found unless told), as the desktop starts it: $korvo, watched,
# or false after a failure.
start_the_editor() { # [<desktop entry>]
    local entry=${1:-} program exec_line launcher
    korvo=
    [ -n "$entry" ] || entry=$(find "$HOME" "$TESMO_SYSTEM_ROOT" -name '*.instavolink_*.desktop' 2>/dev/null | head -1)
    # The program the entry starts: the last word of its command.
    exec_line=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null | head -1)
    eval "set -- $exec_line"
    program=
    [ $# = 0 ] || [ ! -f "${!#}" ] || program=${!#}
    if [ -z "$entry" ] || [ -z "$program" ]; then
        fail "nothing installed (entry '$entry', program '$program')"
        return 1
    fi
    # A medium with the viewer's runtime installs it beside the programs, for viewer albums.
    if [ -d "$MEDIUM/sysfiles" ]; then
        want=$(cd "$MEDIUM/sysfiles" && find . -type f | sort)
        got=$(cd "$(dirname "$program")/sysfiles" 2>/dev/null && find . -type f | sort)
        [ "$want" = "$got" ] || fail "the viewer's runtime is not installed beside the programs"
    fi
    eval "set -- $exec_line"
    "$@" &
    launcher=$!
    for _ in $(seq 50); do
        korvo=$(pgrep -f "^$program" | head -1)
        [ -n "$korvo" ] && break
        sleep 0.2
    done
    wait $launcher || fail "the desktop entry's command ended with exit status $?"
    [ -z "$korvo" ] || watch $korvo "the installed editor"
    [ -n "$korvo" ] || fail "the desktop entry did not start $program"
    [ -n "$korvo" ]
}

# The installed editor's window, on its welcome page (its big "Alben
# gestalten" button left of the middle); then closed with its own button,
# "Beenden" at the right end of its title bar.
the_editor_shows_its_welcome_page_and_ends() {
    wait_for "Tesmo Korvi" 30 || fail "the installed editor shows no window"
    settle
    "$grab" "$shots/$SHOTS_PREFIX-korvo.png" 5000 >/dev/null 2>&1 || fail "no picture of the editor"
    set -- $("$grab" --area "$shots/$SHOTS_PREFIX-korvo.png" 450 350 40 30)
    [ "${1:-0}" -gt 20 ] || fail "the installed editor does not show its welcome page"
    lives
    "$xin" click $(in_window "Tesmo Korvi" 970 14) || fail "no click on the editor's Beenden"
    ended $korvo
}

first_start_of_the_editor() { # [<desktop entry>]
    start_the_editor "$@" || return
    if ! wait_for "Willkommen bei Tesmo Korvi" 60; then
        fail "no welcome dialog on the editor's first start"
        killed $korvo
        return
    fi
    # The personal library (the first line of the list of places), then
    # the visual effects as proposed.
    wait_focus "Willkommen bei Tesmo Korvi"
    set -- $(window_place "Willkommen bei Tesmo Korvi")
    "$xin" click $(($1 + 200)) $(($2 + 187)) || fail "no click"
    "$xin" click $(($1 + 500)) $(($2 + 397)) || fail "no click"
    wait_focus "Visuelle Effekte" 60 || fail "no choice of the visual effects after the library"
    "$xin" key Return || fail "no key"
    wait_gone "Visuelle Effekte" || fail "the visual effects stay"
    wait_for "Tesmo Korvi" 30 || fail "the installed editor shows no window after its first start"
    # The editor registers the album files while its window comes up (its
    # splash, under the same title, shows before the greeting); the
    # desktop's MIME database follows once update-mime-database, which the
    # editor starts and does not wait for, has run.
    for f in "$HOME/.local/share/applications/tesmo-korvi.desktop" \
        "$HOME/.local/share/mime/packages/tesmo-korvi.xml"; do
        within 30 test -f "$f" || fail "the editor's first start did not register $f"
    done
    within 30 grep -qs 'kvb' "$HOME/.local/share/mime/globs2" ||
        fail "the desktop's MIME database does not know the album files after the editor's first start"
    within 30 grep -rqs 'Tesmo.Korvi.Album' "$HOME/.config/tesmo" "$TESMO_SYSTEM_ROOT" ||
        fail "the editor's first start registered no file type in the settings store"
    the_editor_shows_its_welcome_page_and_ends
}

later_start_of_the_editor() { # [<desktop entry>]
    local n
    start_the_editor "$@" || return
    # Its window comes without a greeting first.
    for n in $(seq $((60 * 5 * screen_patience))); do
        window_open "Willkommen bei Tesmo Korvi" || window_open "Tesmo Korvi" && break
        sleep 0.2
    done
    if window_open "Willkommen bei Tesmo Korvi"; then
        picture greeted-anew
        fail "the editor greets the user anew, as on a first start"
        killed $korvo
        return
    fi
    the_editor_shows_its_welcome_page_and_ends
}

# The library the editor uses, as its settings name it.
library_setting() {
    sed -n 's/^"LibraryPath"=sz:"\(.*\)"$/\1/p' "$HOME/.config/tesmo/HKEY_CURRENT_USER.reg" 2>/dev/null
}

maintain() { # <who> [<package key>]
    "$setup" -m "${2:-Korvi_3.0}" &
    maintain=$!
    watch $maintain "$1"
}

uninstall_from_setup() { # [<top of the uninstall button>] [others]
    first_page maintenance 417 385
    page_click 344 "${1:-272}" 57 57   # uninstall
    wait_change uninstall-question maintenance 0 0 1024 768
    settle
    "$grab" "$shots/$SHOTS_PREFIX-uninstall-question.png" 5000 >/dev/null 2>&1
    # The question's default is "Nein": a step back to "Ja", then Enter.
    "$xin" key Tab shift
    "$xin" key Return
    if ! page_or_message finished-uninstall 433 345; then
        fail "the uninstall said: $message"
        lives
    fi
    page_click 344 312 81 25       # Schließen
    ended $maintain
    [ "${2:-}" != others ] || return 0
    within 20 test ! -e "$setup"
}

# The uninstall from the setup folder, as the uninstall entry runs it, done
# from its first page, and the home as it was before the setup.
uninstalled_whole() { # <who> [<package key>]
    maintain "$@"
    uninstall_from_setup
    home_as_before
}

home_as_before() {
    # Only the settings store's files, the caches of the libraries, the
    # user's library of albums, the desktop's MIME database (without the
    # product's package), its folder of menu entries and the desktop's
    # folder made for the link on it, both empty, stay. The helper's copy
    # that deletes the setup takes itself away last, a moment after the
    # setup is gone: the home has ten seconds to come back.
    local kept expected after
    kept='^\./(\.cache|\.config$|\.config/tesmo|\.local/share/Tesmo|\.local/share/applications$|Desktop$|\.local/share/mime($|/[^p]|/packages$))'
    expected=$(echo "$before" | grep -vE "$kept")
    home_listed() { after=$(cd "$HOME" && find . | sort | grep -vE "$kept"); [ "$after" = "$expected" ]; }
    if ! within 10 home_listed; then
        fail "the home is not as it was:"
        diff <(echo "$expected") <(echo "$after") >&2
    fi
    if grep -rl -e 'Tesmo\\Setup' -e 'Korvi' -e 'kvb' "$HOME/.config/tesmo" 2>/dev/null; then
        fail "the settings store keeps the product's keys"
    fi
    # Nor a key without values and sub-keys, as a removal leaves it.
    local store empty
    for store in "$HOME/.config/tesmo"/*.reg; do
        [ -f "$store" ] || continue
        empty=$(awk '/^\[.*\]$/ { k = substr($0, 2, length($0) - 2); keys[++n] = k; cur = k; next }
            /^[@"]/ { valued[cur] = 1 }
            END { for (i = 1; i <= n; i++) { k = keys[i]; if (k == "" || valued[k]) continue
                      for (j = 1; j <= n; j++) if (index(keys[j], k "\\") == 1) break
                      if (j > n) print k } }' "$store")
        [ -z "$empty" ] || fail "the settings store $(basename "$store") keeps empty keys: $empty"
    done
    if grep -rqs -e 'kvb' -e 'Tesmo.Korvi.Album' "$TESMO_SYSTEM_ROOT"; then
        fail "the system's settings store keeps the album files' type"
    fi
    # The database forgets them once update-mime-database, which the
    # uninstall starts and does not wait for, has run.
    if ! within 30 ! grep -qs 'kvb' "$HOME/.local/share/mime/globs2"; then
        fail "the desktop's MIME database still knows the album files"
    fi
    # Of the system folders (the programs' as root), every folder the setup
    # made goes, also when a damaged status no longer names them.
    expected=$before_system
    after=$(cd "$TESMO_SYSTEM_ROOT" && find . | sort)
    if [ "$after" != "$expected" ]; then
        fail "the system folders are not as they were:"
        diff <(echo "$expected") <(echo "$after") >&2
    fi
}
