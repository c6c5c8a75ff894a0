#!/bin/bash
# An installation whose flushes are as slow as a slow stick makes them: the
# first flushes into the programs' folder take two seconds each. The
# installing page goes on painting while a file is copied and flushed (a
# window laid over its text and taken away again is painted anew within a
# second, half a flush), and it says how far the installation is, the file on its way
# and the bar moving on as the files land. The product is uninstalled again
# afterwards, leaving the home as it was.
#   slow-copy-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/setup-screen.sh"

slow=$build/tests/libkorvi_slow_flush.so
[ -f "$slow" ] || { fail "no $slow"; exit 1; }
export SETUP_ENV="env LD_PRELOAD=$slow SLOW_FLUSH_MATCH=/Tesmo/Korvi SLOW_FLUSH_MS=2000 SLOW_FLUSH_COUNT=8"

install_to_licence
page installing 433 289

# Covered and uncovered while a file is flushed: its title is painted anew.
painted_anew() {
    "$grab" "$shots/$SHOTS_PREFIX-anew.png" 5000 >/dev/null 2>&1 || return 1
    set -- $(light anew $((left + 80)) $((top + 16)) 345 17)
    [ "${1:-255}" -lt 100 ] && [ "${2:-0}" -gt 150 ]
}
"$xin" cover $((left + 80)) $((top + 16)) 345 130 300 || fail "no window laid over the page"
answers_within 1000 painted_anew ||
    fail "the installing page was not painted anew within a second while a file was flushed (after $answer_took ms)"

# The file on its way and the bar below the text move on as files land.
set -- $("$grab" --changes "$shots/$SHOTS_PREFIX-progress" $((left + 80)) $((top + 104)) 345 41 2 30)
[ "${1:-0}" -ge 2 ] || fail "the installing page shows no progress while the files are copied (${1:-0} changes)"

page links 369 313             # the installation ran meanwhile
links_to_finish
close_finish

uninstalled_whole "the setup that uninstalls"
exit $failed
