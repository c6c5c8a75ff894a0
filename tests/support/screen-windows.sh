# Windows on a virtual screen as a user sees them, for the scripts that drive
# the programs there with the X input helper. Sourced with screen-script.sh
# (its within waits here); needs xwininfo, and $xin for wait_focus.
#   window_open <title>          a window of that title is shown
#   wait_for <title> [<seconds>] until it is shown (15 s when not given)
#   wait_gone <title> [<seconds>] until none of that title is shown
#   window_place <title>         "<left> <top> <width> <height>" of the shown one
#   wait_focus <title> [<seconds>] until it has the keyboard: keys typed before
#                                that go to the window that had it
#   in_window <title> <x> <y>    the screen point of a place inside it
#   click_in <title> <x> <y>     a click there (click and fail come from
#                                screen-script.sh)
#   wait_ended <process id> [<seconds>]  until that process has ended (15 s
#                                when not given)
#   shown_window <title>         the id of the shown client window, for xprop
#   no_maximise <title> <what>   fails when the window manager offers to
#                                maximise that window
#   keeps_size <title> <what>    fails unless the window's size hints hold
#                                its size as the least and the most
#   has_icon <title> <what>      fails unless the window carries an icon
#   screen_size                  "<width> <height>" of the screen
#   help_bubbles                 "<left> <top> <width> <height> <name>" of each
#                                help bubble of the editor the X server shows
#                                (a window of the editor's, 250 pixels wide)
#   arrow_tips                   "<x> <y>" on the screen of each shown help
#                                bubble's arrow tip, as the X server clips the
#                                bubble's window (its shape): the point of the
#                                shape farthest beyond the bubble's body, in
#                                the middle of its outermost row or column;
#                                "none" for a bubble without an arrow
#   transient_for <title> <owner's title>   true when the window of that
#                                title belongs to the shown window of the
#                                owner's title (WM_TRANSIENT_FOR), which a
#                                window manager keeps above its owner (and its
#                                panels, while either has the keyboard) and
#                                lists in its task bar with its owner only
#   named_as_product <title> <class> <what>   fails unless the window tells
#                                the window manager the product's name in
#                                WM_CLASS: <class> ("Tesmo Korvi") and, as its
#                                resource name, the same in small letters,
#                                words joined by "-"
#   out_of_taskbar <title> <what>  fails unless the window asks the window
#                                manager to leave it out of its task bar
#                                (_NET_WM_STATE_SKIP_TASKBAR)
#   taskbar_buttons              how many buttons the window manager's task
#                                bar shows: the windows of fluxbox's icon bar
#                                (its screen-wide bar's widest window); 0
#                                without such a bar
#   $editor_windows              how xwininfo -tree lists the editor's
#                                windows' WM_CLASS

# Every budget is times $screen_patience (see screen-script.sh).
: "${screen_patience:=${SCREEN_PATIENCE:-4}}"

# xwininfo prints the titles in the character set of the locale; asked for
# UTF-8, they match the scripts' texts (with umlauts) also where the tests
# run without a locale set.
window_ids() { # <title>
    LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}'
}
window_open() { # <title>
    local id
    for id in $(window_ids "$1"); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && return 0
    done
    return 1
}
wait_for() { # <title> [<seconds>]
    within "${2:-15}" window_open "$1"
}
wait_gone() { # <title> [<seconds>]
    within "${2:-15}" ! window_open "$1"
}
# Where a window lies on the screen ("<x> <y> <width> <height>"), when it
# is shown: place_of one window, window_place the first shown of a title.
place_of() { # <window id>
    local info
    info=$(xwininfo -id "$1" 2>/dev/null)
    echo "$info" | grep -q IsViewable || return 1
    echo "$info" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
window_place() { # <title>
    local id
    for id in $(window_ids "$1"); do
        place_of "$id" && return 0
    done
    return 1
}
# The middle of a shown window on the screen ("<x> <y>"), and what the X
# server shows there; shown_in_front: the window itself, nothing above it.
window_middle() { # <title>
    window_place "$1" | awk '{print $1 + int($3 / 2), $2 + int($4 / 2)}'
}
at_window_middle() { # <title>
    local middle
    middle=$(window_middle "$1")
    [ -n "$middle" ] && "$xin" at $middle
}
shown_in_front() { # <title>
    [ "$(at_window_middle "$1")" = "$1" ]
}
wait_ended() { # <process id> [<seconds>]
    within "${2:-15}" ! kill -0 "$1" 2>/dev/null
}
has_focus() { # <title>
    [ "$("$xin" focus 2>/dev/null)" = "$1" ]
}
wait_focus() { # <title> [<seconds>]
    within "${2:-15}" has_focus "$1"
}
in_window() { # <title> <x> <y>
    local place
    place=$(window_place "$1") || return 1
    set -- $place "$2" "$3"
    echo $(($1 + $5)) $(($2 + $6))
}
click_in() { # <title> <x> <y>
    local place
    place=$(window_place "$1") || {
        fail "no window \"$1\" to click in"
        return
    }
    set -- $place "$2" "$3"
    click $(($1 + $5)) $(($2 + $6))
}

shown_window() { # <title>
    local id
    for id in $(window_ids "$1"); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id" && return 0
    done
    return 1
}
# asked_window <title> <what> <to do>: the id of the shown window <title> in
# $asked, or a failure saying there is no such window to do that with.
asked_window() {
    asked=$(shown_window "$1") && return 0
    fail "no window \"$1\" ($2) to $3"
    return 1
}
# The window manager's allowed actions for the window (where it names them).
no_maximise() { # <title> <what>
    local actions
    asked_window "$1" "$2" "ask the window manager about" || return
    actions=$(xprop -id "$asked" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    case $actions in
    *MAXIMIZE*) fail "$2 can be maximised: $actions" ;;
    esac
}
# WM_NORMAL_HINTS as xprop prints them: "program specified minimum size: W
# by H" and the same for the maximum; the window's inner size.
keeps_size() { # <title> <what>
    local hints least most size
    asked_window "$1" "$2" "ask for its size hints" || return
    hints=$(xprop -id "$asked" WM_NORMAL_HINTS 2>/dev/null)
    least=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    most=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    size=$(xwininfo -id "$asked" 2>/dev/null | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h}')
    [ -n "$least" ] && [ "$least" = "$most" ] && [ "$least" = "$size" ] ||
        fail "$2 ($size) may change its size: its size hints say $(tr '\n' ';' <<<"$hints")"
}
has_icon() { # <title> <what>
    asked_window "$1" "$2" "ask for its icon" || return
    xprop -id "$asked" _NET_WM_ICON 2>/dev/null | grep -q "_NET_WM_ICON(CARDINAL) = " ||
        fail "$2 carries no icon of its own: the window manager shows its default"
}

screen_size() {
    xwininfo -root 2>/dev/null | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'
}

transient_for() { # <title> <owner's title>
    local id owner named
    id=$(shown_window "$1") && owner=$(shown_window "$2") || return 1
    named=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$named" ] && [ $((named)) = $((owner)) ]
}

out_of_taskbar() { # <title> <what>
    local states
    asked_window "$1" "$2" "ask for its states" || return
    states=$(xprop -id "$asked" _NET_WM_STATE 2>/dev/null)
    case $states in
    *_NET_WM_STATE_SKIP_TASKBAR*) ;;
    *) fail "$2 does not ask to stay out of the task bar: ${states:-no _NET_WM_STATE}" ;;
    esac
}
taskbar_buttons() {
    local width
    read -r width _ <<<"$(screen_size)"
    LC_ALL=C xwininfo -root -tree 2>/dev/null | awk -v W="$width" '
        /^ *0x[0-9a-f]+ / && match($0, /  [0-9]+x[0-9]+[+-]/) {
            match($0, /^ */)
            depth = RLENGTH
            id = $1
            match($0, /  [0-9]+x[0-9]+[+-]/)
            split(substr($0, RSTART + 2, RLENGTH - 3), size, "x")
            parent[depth] = id
            up[id] = depth > 5 ? parent[depth - 3] : "root"
            wide[id] = size[1]
            high[id] = size[2]
            order[++n] = id
        }
        END {
            for (i = 1; i <= n; i++)
                if (up[order[i]] == "root" && wide[order[i]] >= W - 4 && high[order[i]] <= 40)
                    bar = order[i]
            for (i = 1; i <= n; i++)
                if (bar != "" && up[order[i]] == bar && (icons == "" || wide[order[i]] > wide[icons]))
                    icons = order[i]
            for (i = 1; i <= n; i++)
                if (icons != "" && up[order[i]] == icons)
                    buttons++
            print buttons + 0
        }'
}

editor_windows='("tesmo-korvi" "Tesmo Korvi")'
named_as_product() { # <title> <class> <what>
    local id names resource
    id=$(shown_window "$1") || {
        fail "no window \"$1\" ($3) to ask for its name"
        return
    }
    resource=${2,,}
    resource=${resource// /-}
    names=$(xprop -id "$id" WM_CLASS 2>/dev/null)
    [ "$names" = "WM_CLASS(STRING) = \"$resource\", \"$2\"" ] ||
        fail "$3 does not tell the window manager the product's name: ${names:-no WM_CLASS}"
}

help_bubble_ids() {
    LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F ": $editor_windows  250x" | awk '{print $1}'
}
help_bubble_place() { # <window id>
    LC_ALL=C.UTF-8 xwininfo -id "$1" 2>/dev/null | awk 'NR <= 2 && /Window id:/ {n = $0; sub(/^[^"]*"/, "", n); sub(/"$/, "", n)}
        /IsViewable/ {v=1} /Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {if (v && w == 250) print x, y, w, h, n}'
}
help_bubbles() {
    local id
    for id in $(help_bubble_ids); do
        help_bubble_place "$id"
    done
}
# The body of a bubble lies 14 pixels inside its left edge, 12 inside its
# right one and 13 inside its top and bottom; its arrow reaches beyond.
arrow_tips() {
    local id place
    for id in $(help_bubble_ids); do
        place=$(help_bubble_place "$id")
        [ -n "$place" ] || continue
        { echo "$place"; "$xin" shape "$id"; } | awk '
            NR == 1 { X = $1; Y = $2; W = $3; H = $4; next }
            { n++; x[n] = $1; y[n] = $2; r[n] = $1 + $3; b[n] = $2 + $4
              if (n == 1 || $1 < minx) minx = $1; if (n == 1 || $2 < miny) miny = $2
              if (n == 1 || r[n] > maxx) maxx = r[n]; if (n == 1 || b[n] > maxy) maxy = b[n] }
            function across(row, at,    i, from, to) {
                from = ""; to = ""
                for (i = 1; i <= n; i++)
                    if (row ? (y[i] <= at && at < b[i]) : (x[i] <= at && at < r[i])) {
                        if (from == "" || (row ? x[i] : y[i]) < from) from = row ? x[i] : y[i]
                        if (to == "" || (row ? r[i] : b[i]) > to) to = row ? r[i] : b[i]
                    }
                return int((from + to) / 2)
            }
            END {
                if (n == 0) print "none"
                else if (miny < 13) print X + across(1, miny), Y + miny
                else if (maxy > H - 13) print X + across(1, maxy - 1), Y + maxy
                else if (minx < 14) print X + minx, Y + across(0, minx)
                else if (maxx > W - 12) print X + maxx, Y + across(0, maxx - 1)
                else print "none"
            }'
    done
}
