# What every script that drives the programs on a virtual screen needs.
# Sourced after $build (and $shot_prefix, the start of the script's
# screenshot names) are set:
#   $shots  the folder for screenshots (made)
#   $xin    the X input helper, $grab the screenshot tool
#   fail <message>  reports a failed check under the script's name; the
#                   script ends with "exit $failed". After a failure the
#                   script goes no further than the check it is in: the next
#                   picture, key, click, settle or end of a program ends it
#                   with exit status 1, every watched program ended first
#                   (the virtual screen ends with the script), instead of
#                   waiting on screens that no longer come until its time
#                   limit
#   settle          waits until the screen holds still after a click or a
#                   key: a slide, a page or a tab drawn to its end; a screen
#                   that never holds still fails the script
#   watch <process id> <who>   a program the script started: it lives until
#                   the script ends it; each picture, key, click and settle
#                   first checks that every watched program still lives
#   lives           that check: fails for each watched program that is gone,
#                   with its exit status
#   ended <process id> [<seconds>]   waits (15 s when not given) until the
#                   watched program ends (a user closed it), fails unless it
#                   ended with exit status 0; one that does not end is killed
#                   (of a program that is no child of the script only its
#                   end is seen)
#   killed <process id> [<signal>]   ends the watched program with TERM (or
#                   the signal given), failing when it was gone before or
#                   ended otherwise
#   alive <process id>    true while the process lives
#   wait_change <name> <before> <x> <y> <w> <h> [<seconds>]
#                   pictures <name> until that part of the screen shows
#                   something other than the picture <before> did there
#   wait_same <name> <like> <x> <y> <w> <h> [<seconds>]
#                   pictures <name> until that part shows what the picture
#                   <like> did there (both 10 s when not given; false when
#                   the time runs out, <name> the last picture taken)
#   within <seconds> [!] <command> [<argument>...]
#                   runs the command every fifth of a second until it
#                   succeeds (with "!": until it fails), false when the time
#                   runs out: for what a program writes after a window
#                   appears or a program ends (a file, a setting, the
#                   desktop's databases, a log), which may come a moment
#                   after, and later on a slow disk
# A budget below is only how long a check waits for its condition before it
# gives up. On a busy machine (every core taken by other work) the programs
# take several times as long as on an idle one, so every budget of these
# helpers and of screen-windows.sh is that many times what it says
# ($SCREEN_PATIENCE, 4 unless set).
: "${screen_patience:=${SCREEN_PATIENCE:-4}}"
shots=$build/snapshots
mkdir -p "$shots"
xin=$build/tests/setup_xinput
grab=$build/tools/korvi_screengrab
failed=0
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    failed=1
}
# Ends the script when a check failed: its watched programs are ended (TERM,
# then KILL for one that does not go within some seconds) and waited for.
stop_after_failure() {
    [ "$failed" != 0 ] && [ -z "${stopping:-}" ] || return 0
    stopping=1
    echo "$(basename "$0" .sh): stopped at line ${BASH_LINENO[-2]} after the failure above" >&2
    local pid n programs=("${!watched[@]}")
    for pid in "${programs[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for n in $(seq 50); do
        for pid in "${!watched[@]}"; do
            alive "$pid" || unset "watched[$pid]"
        done
        [ ${#watched[@]} = 0 ] && break
        sleep 0.1
    done
    for pid in "${!watched[@]}"; do
        kill -KILL "$pid" 2>/dev/null
    done
    for pid in "${programs[@]}"; do
        [ -n "${foreign[$pid]:-}" ] || wait "$pid" 2>/dev/null
    done
    exit 1
}

# True while the process lives (a process that ended and was not waited
# for yet is no longer alive).
alive() { # <process id>
    local pid state
    kill -0 "$1" 2>/dev/null || return 1
    read -r pid _ state _ <"/proc/$1/stat" 2>/dev/null || return 1
    [ "$state" != Z ]
}
declare -gA watched=() gone=() foreign=()
watch() { # <process id> <who>
    watched[$1]=$2
    # A program that another one started (as the setup starts the programs
    # it installed) is no child of the script: that it lives and ends can be
    # seen, its exit status cannot.
    [ "$(awk '{print $4}' "/proc/$1/stat" 2>/dev/null)" = $$ ] || foreign[$1]=1
}
lives() {
    local pid status
    stop_after_failure
    for pid in "${!watched[@]}"; do
        alive "$pid" && continue
        status=
        if [ -z "${foreign[$pid]:-}" ]; then
            wait "$pid" 2>/dev/null
            status=" (exit status $?)"
        fi
        fail "${watched[$pid]} is gone before line ${BASH_LINENO[-2]}$status"
        unset "watched[$pid]"
        gone[$pid]=1
    done
    stop_after_failure
}
ended() { # <process id> [<seconds>]
    local pid=$1 n code=0 who=${watched[$1]:-the program $1}
    stop_after_failure
    [ -z "${gone[$pid]:-}" ] || return
    for n in $(seq $((${2:-15} * 5 * screen_patience))); do
        alive "$pid" || break
        sleep 0.2
    done
    if alive "$pid"; then
        [ -z "${shot_prefix:-}" ] || picture not-ended
        fail "$who did not end; \"$("$xin" focus)\" has the keyboard"
        kill "$pid"
    fi
    [ -n "${foreign[$pid]:-}" ] || wait "$pid" 2>/dev/null || code=$?
    unset "watched[$pid]"
    [ $code = 0 ] || fail "$who ended with exit status $code"
}
killed() { # <process id> [<signal>]
    local code=0 who=${watched[$1]:-the program $1} signal=${2:-TERM}
    lives
    [ -n "${watched[$1]:-}" ] || return
    kill -s "$signal" "$1"
    unset "watched[$1]"
    [ -z "${foreign[$1]:-}" ] || return
    wait "$1" 2>/dev/null || code=$?
    [ $code = $((128 + $(kill -l "$signal"))) ] || fail "$who ended with exit status $code, not by the $signal sent to it"
}
# A window given no title of its own is titled by Qt with its program file's
# name ("korvo"), which no user should read in a title bar, a task bar or a
# window list. Each picture fails for such a window the window manager
# handles, framed or not (a help bubble, the splash, the cut tool window);
# popup menus (override-redirect) are left aside: no window manager lists
# them. Each window is reported once; the ones found are in $program_titled.
declare -gA titled_by_program=()
program_titled_windows() {
    local id name info
    program_titled=
    while read -r id name; do
        [ -z "${titled_by_program[$id]:-}" ] || continue
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q IsViewable <<<"$info" || continue
        grep -q "Override Redirect State: yes" <<<"$info" && continue
        titled_by_program[$id]=1
        program_titled+="$name $(awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print "at " x "," y ", " w "x" h}' <<<"$info"); "
    done < <(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) \("\(korvo\|viewer\|manuo\|instavo\)"\): .*/\1 \2/p')
}

# picture <name>: a screenshot as $shots/$shot_prefix-<name>.png; area <name>
# <x> <y> <w> <h> reads a part of it as "<colours> <red> <green> <blue>".
picture() {
    lives
    "$grab" "$shots/$shot_prefix-$1.png" 5000 >/dev/null 2>&1 || fail "no picture of $1"
    program_titled_windows
    [ -z "$program_titled" ] || fail "a window is titled with its program file's name ($1): $program_titled"
}
area() {
    "$grab" --area "$shots/$shot_prefix-$1.png" "$2" "$3" "$4" "$5"
}
# same <name> <other> <x> <y> <w> <h>: that part of the two pictures is the
# same; colours <name> <x> <y> <w> <h>: the number of colours it shows;
# light <name> <x> <y> <w> <h>: "<darkest> <lightest>", its pixels' lightness.
same() { [ "$(area "$1" $3 $4 $5 $6)" = "$(area "$2" $3 $4 $5 $6)" ]; }
colours() { set -- $(area "$@"); echo "$1"; }
light() { "$grab" --light "$shots/$shot_prefix-$1.png" "$2" "$3" "$4" "$5"; }
# key <key> [<modifier>], click <x> <y> [shift|ctrl|alt] through the X input helper.
key() {
    lives
    "$xin" key "$@" || fail "no key $*"
}
click() {
    lives
    "$xin" click "$@" || fail "no click at $1,$2"
}
# drag_through <x> <y> <x> <y>...: the mouse held down on the first point
# and moved, a step at a time as a hand moves it, through the points given,
# then let go on the last (the editor starts a drag of a book only once it
# was pulled out).
drag_through() {
    lives
    "$xin" press "$1" "$2" || fail "no press at $1,$2"
    shift 2
    while [ $# -ge 2 ]; do
        "$xin" move "$1" "$2"
        sleep 0.2
        [ $# = 2 ] && sleep 0.5 && "$xin" release "$1" "$2"
        shift 2
    done
}
# copied_text: Ctrl+C to the window with the keyboard, then the text it put
# on the clipboard, once the program has taken the key (some seconds, times
# the patience); false when none comes.
copied_text() {
    local n
    key c ctrl
    for n in $(seq $((10 * screen_patience))); do
        "$xin" clipboard && return 0
        sleep 0.5
    done
    return 1
}

# Two screen pictures a quarter of a second apart, until they are the same
# (twenty pairs at most, some ten seconds, times the patience; a screen that
# does not settle fails the script, which goes on).
settle() {
    local n
    lives
    sleep 0.3
    for n in $(seq $((20 * screen_patience))); do
        "$grab" --series "$shots/$shot_prefix-settle" 2 250 >/dev/null 2>&1 &&
            cmp -s "$shots/$shot_prefix-settle-1.png" "$shots/$shot_prefix-settle-2.png" && return 0
    done
    fail "the screen did not settle (${BASH_SOURCE[1]##*/} line ${BASH_LINENO[0]})"
}

within() { # <seconds> [!] <command> [<argument>...]
    local n rounds=$(($1 * 5 * screen_patience)) not=
    shift
    [ "$1" != ! ] || { not=1; shift; }
    for n in $(seq "$rounds"); do
        if [ -n "$not" ]; then ! "$@"; else "$@"; fi && return 0
        [ "$n" = "$rounds" ] || sleep 0.2
    done
    return 1
}

# answers_within <milliseconds> <command> [<argument>...]: the command
# succeeds at a look that starts within that many milliseconds of the call,
# as a window answers that its thread is not held (one held by a slow write
# answers only when the write ends). It is tried for a patient while, so
# that $answer_took (milliseconds, or "never") tells how late it came.
answers_within() {
    local limit=$1 start look
    shift
    answer_took=never
    start=$(date +%s%N)
    while [ $((($(date +%s%N) - start) / 1000000)) -lt $((5000 * screen_patience)) ]; do
        look=$(date +%s%N)
        if "$@"; then
            answer_took=$(((look - start) / 1000000))
            break
        fi
        sleep 0.05
    done
    [ "$answer_took" != never ] && [ "$answer_took" -le "$limit" ]
}

wait_change() { # <name> <before> <x> <y> <w> <h> [<seconds>]
    picture_against "$1" "$2" differs "${@:3}"
}
wait_same() { # <name> <like> <x> <y> <w> <h> [<seconds>]
    picture_against "$1" "$2" same "${@:3}"
}
picture_against() { # <name> <reference> same|differs <x> <y> <w> <h> [<seconds>]
    local name=$1 want=$3 reference now end=$((SECONDS + ${8:-10} * screen_patience))
    reference=$(area "$2" "$4" "$5" "$6" "$7")
    while :; do
        picture "$name"
        now=$(area "$name" "$4" "$5" "$6" "$7")
        if [ "$want" = same ]; then [ "$now" = "$reference" ]; else [ "$now" != "$reference" ]; fi && return 0
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}
