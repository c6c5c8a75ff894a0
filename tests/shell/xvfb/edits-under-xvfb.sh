#!/bin/bash
# Turns and cuts a photo during the sample album's show on a virtual screen
# (see EditsDuringShow.cpp), with a home, settings and library of its own.
# Pictures go to <build>/snapshots/show-edits-*.png.
#   edits-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../support/virtual-screen.sh"
private_home "$work"
export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
virtual_screen -- "$build/tests/show_edits_under_xvfb" "$build/bin" "$build/snapshots"
