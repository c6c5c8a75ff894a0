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
source "$source_dir/tests/support/screen-windows.sh"
source "$source_dir/tests/support/viewer-album.sh"
source "$source_dir/tests/support/screen-script.sh"
play_viewer_album "$album/$name" viewer
exit $failed
