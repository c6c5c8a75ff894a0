#!/bin/bash
# A screen script stops at its first failure: the checks of the step it is
# in are all reported, the next picture, key or click ends it with exit
# status 1, the programs it watches are ended and the virtual screen goes
# with it; it does not run on into its time limit.
#   screen-script-stops-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
support=$(cd "$(dirname "$0")/../support" && pwd)

case "${2:-}" in
--inside)
    shot_prefix=screen-script-stops
    source "$support/screen-script.sh"
    sleep 300 &
    program=$!
    watch $program "the watched program"
    echo "$program ${DISPLAY#:}" >"$WORK/seen"
    fail "the first check"
    fail "the second check of the same step"
    key Return
    fail "a check after the stop"
    sleep 300
    exit $failed
    ;;
--screen)
    source "$support/virtual-screen.sh"
    virtual_screen -- "$0" "$build" --inside
    exit $?
    ;;
esac

WORK=$(mktemp -d)
export WORK
trap 'rm -rf "$WORK"' EXIT
failed=0
problem() {
    echo "screen-script-stops: $*" >&2
    failed=1
}
timeout 60 "$0" "$build" --screen 2>"$WORK/stderr"
code=$?
[ $code = 1 ] || problem "the script ended with exit status $code, not 1"
for said in "the first check" "the second check of the same step" "stopped at line"; do
    grep -q "$said" "$WORK/stderr" || problem "it did not report \"$said\""
done
! grep -q "a check after the stop" "$WORK/stderr" || problem "it went on after the failure"
read -r program display <"$WORK/seen" || problem "the inner script did not start"
if [ -n "${program:-}" ]; then
    ! kill -0 "$program" 2>/dev/null || {
        problem "the watched program $program still runs"
        kill "$program"
    }
fi
if [ -n "${display:-}" ]; then
    for n in $(seq 50); do
        [ -e "/tmp/.X$display-lock" ] || break
        sleep 0.1
    done
    [ ! -e "/tmp/.X$display-lock" ] || problem "the virtual screen :$display still runs"
fi
[ $failed = 0 ] || cat "$WORK/stderr" >&2
exit $failed
