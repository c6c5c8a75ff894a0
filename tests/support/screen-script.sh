# What every script that drives the programs on a virtual screen needs.
# Sourced after $build (and $shot_prefix, the start of the script's
# screenshot names) are set:
#   $shots  the folder for screenshots (made)
#   $xin    the X input helper, $grab the screenshot tool
#   fail <message>  reports a failed check under the script's name; the
#                   script ends with "exit $failed"
#   settle          waits until the screen holds still after a click or a
#                   key: a slide, a page or a tab drawn to its end
#   wait_change <name> <before> <x> <y> <w> <h> [<seconds>]
#                   pictures <name> until that part of the screen shows
#                   something other than the picture <before> did there
#   wait_same <name> <like> <x> <y> <w> <h> [<seconds>]
#                   pictures <name> until that part shows what the picture
#                   <like> did there (both 10 s when not given; false when
#                   the time runs out, <name> the last picture taken)
shots=$build/snapshots
mkdir -p "$shots"
xin=$build/tests/setup_xinput
grab=$build/tools/korvi_screengrab
failed=0
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    failed=1
}
# picture <name>: a screenshot as $shots/$shot_prefix-<name>.png; area <name>
# <x> <y> <w> <h> reads a part of it as "<colours> <red> <green> <blue>".
picture() {
    "$grab" "$shots/$shot_prefix-$1.png" 5000 >/dev/null 2>&1 || fail "no picture of $1"
}
area() {
    "$grab" --area "$shots/$shot_prefix-$1.png" "$2" "$3" "$4" "$5"
}
# key <key> [<modifier>], click <x> <y> [shift|ctrl|alt] through the X input helper.
key() { "$xin" key "$@" || fail "no key $*"; }
click() { "$xin" click "$@" || fail "no click at $1,$2"; }

# Two screen pictures a quarter of a second apart, until they are the same
# (twenty pairs at most, some ten seconds; the script goes on after telling
# that the screen did not settle).
settle() {
    local n
    sleep 0.3
    for n in $(seq 20); do
        "$grab" --series "$shots/$shot_prefix-settle" 2 250 >/dev/null 2>&1 &&
            cmp -s "$shots/$shot_prefix-settle-1.png" "$shots/$shot_prefix-settle-2.png" && return 0
    done
    echo "$(basename "$0" .sh): the screen did not settle (line ${BASH_LINENO[0]})" >&2
    return 0
}

wait_change() { # <name> <before> <x> <y> <w> <h> [<seconds>]
    picture_against "$1" "$2" differs "${@:3}"
}
wait_same() { # <name> <like> <x> <y> <w> <h> [<seconds>]
    picture_against "$1" "$2" same "${@:3}"
}
picture_against() { # <name> <reference> same|differs <x> <y> <w> <h> [<seconds>]
    local name=$1 want=$3 reference now end=$((SECONDS + ${8:-10}))
    reference=$(area "$2" "$4" "$5" "$6" "$7")
    while :; do
        picture "$name"
        now=$(area "$name" "$4" "$5" "$6" "$7")
        if [ "$want" = same ]; then [ "$now" = "$reference" ]; else [ "$now" != "$reference" ]; fi && return 0
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}
