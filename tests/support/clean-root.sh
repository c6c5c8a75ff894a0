# A bare Debian 12 system, which has neither the album program nor Qt,
# GStreamer, X libraries, a sound server or fonts: Debian's minimal
# installation (debootstrap's minbase), made once from the Debian archive
# and kept in ~/.cache/korvi-clean-root (or below $XDG_CACHE_HOME) under a
# key of what it holds. The viewer albums play in it as on a computer
# without the product.
#   clean_root_or_skip
# Sets $root to the bare system's folder, made when missing. Where root
# rights, debootstrap, chroot or mount namespaces are missing, or the
# network does not give the system within five minutes, it says so and ends
# the script with ctest's skip code 77; a bare system that holds what it
# must not fails it. Called before the script changes $HOME.
clean_root_or_skip() {
    local me
    me=$(basename "$0" .sh)
    clean_root_skip() {
        echo "$me: SKIPPED: $*"
        exit 77
    }
    [ "$(id -u)" = 0 ] || clean_root_skip "the bare system needs root (chroot, mounts)"
    local tool
    for tool in debootstrap chroot unshare mount; do
        command -v "$tool" >/dev/null || clean_root_skip "no $tool here"
    done
    unshare --mount true 2>/dev/null || clean_root_skip "no mount namespace can be made here"

    # Made once: debootstrap into a folder of its own, which takes its place
    # only when complete.
    local suite=bookworm mirror=http://deb.debian.org/debian recipe cache
    recipe="debootstrap --variant=minbase $suite $mirror"
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvi-clean-root
    root=$cache/$(echo "$recipe" | sha256sum | cut -c1-16)
    mkdir -p "$cache" || clean_root_skip "no cache folder $cache"
    exec 9>"$cache/.lock"
    flock 9
    if [ ! -f "$root/.complete" ]; then
        echo "$me: making the bare system in $root ($recipe)"
        rm -rf "$root.new"
        # A slow or absent network ends in a skip, not in the test's timeout.
        if ! timeout 300 debootstrap --variant=minbase "$suite" "$root.new" "$mirror" >"$root.log" 2>&1; then
            tail -5 "$root.log"
            rm -rf "$root.new"
            exec 9>&-
            clean_root_skip "debootstrap could not make the bare system within 5 minutes (no network?): $root.log"
        fi
        mkdir -p "$root.new/album"
        rm -rf "$root"
        mv "$root.new" "$root"
        touch "$root/.complete"
    fi
    exec 9>&-
    local leaked
    leaked=$(find "$root" -xdev \( -name 'libQt6*' -o -name 'libX11.so*' -o -name 'libfontconfig.so*' \
        -o -name '*.ttf' -o -name 'libgst*' -o -name 'libasound.so*' -o -name 'libpulse.so*' \) | head -3)
    [ -z "$leaked" ] || {
        echo "$me: the bare system holds Qt, GStreamer, X, sound or fonts:" $leaked >&2
        exit 1
    }
}

# The mounts the viewer needs in the bare system, made in the caller's own
# mount namespace (unshare --mount) before the virtual screen starts: a
# fresh /tmp, its home; the virtual screen's socket in /tmp/.X11-unix;
# /proc. False when one cannot be made.
clean_root_mounts() {
    mkdir -p -m 1777 /tmp/.X11-unix
    mount -t tmpfs tmpfs "$root/tmp" && mkdir "$root/tmp/.X11-unix" &&
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mount -t proc proc "$root/proc"
}

# The album folder read-only in the bare system's /album, as on a disc.
#   clean_root_album <album folder>
clean_root_album() {
    mount --bind "$1" "$root/album" && mount -o remount,bind,ro "$root/album"
}
