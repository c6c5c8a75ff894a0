# The virtual screen the screen scripts run their programs on: 1024 x 768 in
# true colour (or the size $SCREEN_SIZE names, as "1366x768"), on a display
# of its own. The server picks a free display
# number itself and tells it when it is ready (-displayfd), so scripts that
# start their screens at the same time never share one. Its clients need the
# cookie in $XAUTHORITY, made for this screen alone. The server keeps running
# when its last program ends (-noreset): otherwise a program started just
# after another one ended finds it starting anew and cannot connect.
# With $SCREEN_WINDOW_MANAGER naming a window manager's program (openbox;
# icewm, a window manager with a panel at the screen's bottom; or fluxbox,
# whose tool bar at the bottom lies in a band above plain windows, beneath
# full-screen ones; or jwm, whose task bar with its tray lies at the bottom),
# that window manager runs on the screen, managing it before the command
# starts, and ends with the command: the programs' windows are then framed,
# placed, stacked and focused as on a user's desktop.
#   virtual_screen [<server option>...] -- <command> [<argument>...]
# Returns the command's exit status; the server ends with the command.
# Ends a program the screen started: asked first, then killed once it has
# not ended after five seconds (fluxbox may hang in its own handler of the
# request, and a script waiting on it would never end).
end_process() { # <process id>
    local n
    kill "$1" 2>/dev/null
    for n in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
virtual_screen() {
    local options=(-screen 0 "${SCREEN_SIZE:-1024x768}x24" -noreset)
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    local dir server display code
    dir=$(mktemp -d) || return 1
    # A cookie for any display number (family "wild", no number): the
    # number is known only once the server runs.
    : >"$dir/auth"
    echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" |
        xauth -q -f "$dir/auth" nmerge - || {
        rm -rf "$dir"
        return 1
    }
    mkfifo "$dir/ready"
    Xvfb "${options[@]}" -auth "$dir/auth" -displayfd 3 3>"$dir/ready" 2>"$dir/server.log" &
    server=$!
    # The server writes its number when it takes connections; a server that
    # cannot start closes the pipe without a word.
    read -r -t 30 display <"$dir/ready"
    if [ -z "$display" ]; then
        echo "virtual_screen: the X server did not start:" >&2
        cat "$dir/server.log" >&2
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        rm -rf "$dir"
        return 1
    fi
    local manager=
    if [ -n "${SCREEN_WINDOW_MANAGER:-}" ]; then
        local settings=()
        # icewm's panel without the parts that change by themselves.
        [ "$SCREEN_WINDOW_MANAGER" = icewm ] &&
            settings=(--config="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/icewm-preferences")
        # fluxbox sets no background of its own: that asks for a program that
        # is not there, in a message window over the screen.
        local path=$PATH
        if [ "$SCREEN_WINDOW_MANAGER" = fluxbox ]; then
            mkdir "$dir/bin" && printf '#!/bin/sh\nexit 0\n' >"$dir/bin/fbsetbg" && chmod +x "$dir/bin/fbsetbg"
            path=$dir/bin:$PATH
        fi
        PATH=$path DISPLAY=:$display XAUTHORITY=$dir/auth $SCREEN_WINDOW_MANAGER "${settings[@]}" >"$dir/manager.log" 2>&1 &
        manager=$!
        # A window manager that manages the screen names its window in the
        # root window's _NET_SUPPORTING_WM_CHECK.
        local n
        for n in $(seq 100); do
            DISPLAY=:$display XAUTHORITY=$dir/auth xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
                grep -q "window id" && break
            kill -0 "$manager" 2>/dev/null || break
            sleep 0.1
        done
        if ! DISPLAY=:$display XAUTHORITY=$dir/auth xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q "window id"; then
            echo "virtual_screen: the window manager $SCREEN_WINDOW_MANAGER did not manage the screen:" >&2
            cat "$dir/manager.log" >&2
            end_process "$manager"
            end_process "$server"
            rm -rf "$dir"
            return 1
        fi
    fi
    DISPLAY=:$display XAUTHORITY=$dir/auth "$@"
    code=$?
    [ -z "$manager" ] || end_process "$manager"
    end_process "$server"
    rm -rf "$dir"
    return $code
}

# The start the screen scripts share.
#   private_home <work folder>
# A home, a runtime folder and a settings store of the script's own under
# the work folder, the XDG folders at their defaults inside that home, and
# the documents folder a desktop session makes for its user.
private_home() {
    export HOME=$1/home XDG_RUNTIME_DIR=$1/run TESMO_CONFIG_DIR=$1/config
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR
    mkdir -p "$HOME/.config" "$HOME/.local/share" "$HOME/Documents" "$TESMO_CONFIG_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
#   rerun_on_virtual_screen <argument>...
# Runs the calling script again on a virtual screen, with the arguments and
# then --inside, its programs on X with GStreamer's media backend, and ends
# with its exit status.
rerun_on_virtual_screen() {
    export QT_QPA_PLATFORM=xcb QT_MEDIA_BACKEND=gstreamer
    virtual_screen -- "$0" "$@" --inside
    exit $?
}
#   sample_screen <build folder> [<command> [<argument>...]]
# The start of the scripts that drive the editor on a sample home: a
# temporary folder in $WORK (gone when the script ends) holding the sample
# home of sample-home.sh, the command run to add what the script needs;
# then the script runs again on a virtual screen (rerun_on_virtual_screen)
# and ends with its exit status.
sample_screen() {
    local build=$1
    shift
    WORK=$(mktemp -d) || exit 1
    export WORK
    trap 'rm -rf "$WORK"' EXIT
    source "$(dirname "${BASH_SOURCE[0]}")/sample-home.sh"
    sample_home "$WORK" "$build"
    [ $# = 0 ] || "$@" || exit 1
    rerun_on_virtual_screen "$build"
}
