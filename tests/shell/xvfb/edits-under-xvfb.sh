#!/bin/bash
# Turns and cuts a photo during the sample album's show on a virtual screen
# (see EditsDuringShow.cpp), with a home, settings and library of its own.
# Pictures go to <build>/snapshots/show-edits-*.png.
#   edits-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TESMO_CONFIG_DIR=$work/config
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$TESMO_CONFIG_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
source "$(dirname "$0")/../../support/virtual-screen.sh"
virtual_screen -- "$build/tests/show_edits_under_xvfb" "$build/bin" "$build/snapshots"
