#!/bin/bash
# Exports the sample album as a viewer album into <build>/viewer-album and
# plays that copy of the viewer on a virtual screen with none of the build's
# environment: the welcome window, the title page, the goodbye window.
# Pictures go to <build>/snapshots/viewer-*.png; the album folder stays for
# anyone to carry to another computer.
#   viewer-album-under-xvfb.sh <build folder> <source folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source_dir=$(cd "${2:?source folder}" && pwd)
album=$build/viewer-album
name=Gartenjahr

if [ "${3:-}" != --inside ]; then
    "$source_dir/scripts/bundle-viewer-runtime" "$build/bin" || exit 1
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Everything the programs write stays in the temporary folder.
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME TESMO_CONFIG_DIR
    mkdir -p "$HOME/.config" "$HOME/.local/share"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    rm -rf "$album"
    QT_QPA_PLATFORM=offscreen "$build/tests/viewer_album_export" "$build/bin" "$name" "$album" || exit 1
    # The copy uses only what it carries: each library but the C library's
    # own resolves into its sysfiles.
    foreign=$(env -i ldd "$album/$name" | awk '/=>/ {print $3}' | grep -v "^$album/sysfiles/lib/" |
        grep -vE '/(libc|libm|libdl|libpthread|librt|libresolv|libutil|libmvec)\.so' || true)
    if [ -n "$foreign" ]; then
        echo "viewer-album-under-xvfb: the copy uses libraries it does not carry:" $foreign >&2
        exit 1
    fi
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$source_dir" --inside
    exit $?
fi

# ------------------------------------------------------------ on the virtual screen
shots=$build/snapshots
mkdir -p "$shots"
xin=$build/tests/setup_xinput
grab=$build/tools/korvi_screengrab
failed=0
fail() {
    echo "viewer-album-under-xvfb: $*" >&2
    failed=1
}
# The notice window's button, with the window centred on the 1024 x 768 screen.
button_x=$(((1024 - 305) / 2 + 8 + 289 / 2))
button_y=$(((768 - 536) / 2 + 446 + 33 / 2))

env -i DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    PATH=/usr/bin:/bin "$album/$name" &
viewer=$!

sleep 3
"$grab" "$shots/viewer-welcome.png" 8000 >/dev/null 2>&1 || fail "no welcome window"
"$xin" click "$button_x" "$button_y" || fail "no click"
sleep 3
"$grab" "$shots/viewer-title.png" 5000 >/dev/null 2>&1 || fail "no title page"
cmp -s "$shots/viewer-welcome.png" "$shots/viewer-title.png" && fail "the title page did not come"
"$xin" key Escape || fail "no key"
sleep 2
"$grab" "$shots/viewer-goodbye.png" 5000 >/dev/null 2>&1 || fail "no goodbye window"
"$xin" click "$button_x" "$button_y" || fail "no click"
for _ in $(seq 50); do
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$viewer" 2>/dev/null; then
    fail "the viewer did not end after the goodbye window"
    kill "$viewer"
fi
wait "$viewer" 2>/dev/null
exit $failed
