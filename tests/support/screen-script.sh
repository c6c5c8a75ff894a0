# What every script that drives the programs on a virtual screen needs.
# Sourced after $build (and $shot_prefix, the start of the script's
# screenshot names) are set:
#   $shots  the folder for screenshots (made)
#   $xin    the X input helper, $grab the screenshot tool
#   fail <message>  reports a failed check under the script's name; the
#                   script ends with "exit $failed"
shots=$build/snapshots
mkdir -p "$shots"
xin=$build/tests/setup_xinput
grab=$build/tools/korvi_screengrab
failed=0
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    failed=1
}
