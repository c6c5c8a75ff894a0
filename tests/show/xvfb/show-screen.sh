# What the show's screen scripts share. Sourced after screen-script.sh and
# screen-windows.sh:
#   show_from_cover <album>  starts the editor ($korvo, watched) on the album
#                         "<album>.kvb" of $WORK/Alben, waits until its window
#                         has the keyboard, clicks the cover and waits until
#                         the show has it and holds still
#   page_view_from_show   opens the page view with its icon in the show's
#                         bar (top right: two pages), waits until it has the
#                         keyboard and holds still, and pictures it as "pages"
#   covers_screen, menu_button_like_right_click, esc_ends_show: see below
show_from_cover() { # <album>
    "$build/bin/korvo" "$WORK/Alben/$1.kvb" 2>"$WORK/korvo.log" &
    korvo=$!
    watch $korvo "the editor"
    wait_focus "$1 - Tesmo Korvi" 60 || fail "the album did not open, \"$("$xin" focus)\" has the keyboard"
    settle
    click 512 420                               # the cover
    wait_for "Album-Show" 30 || fail "the click on the cover started no show"
    wait_focus "Album-Show" || fail "the show does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
}
page_view_from_show() {
    local width n
    read -r width _ <<<"$(screen_size)"
    # The bar fades in when the pointer moves onto it (the show counts a
    # movement from the second one on); a click before it is there would
    # step the show on instead.
    picture bar-hidden
    for n in 1 2 3; do
        "$xin" move $((width - 124)) 300
        sleep 0.3
        "$xin" move $((width - 90)) 25
        wait_change bar-shown bar-hidden $((width - 510)) 0 510 50 5 && break
    done
    click $((width - 90)) 25
    wait_for Seitenansicht 30 || fail "the icon bar opened no page view"
    wait_focus Seitenansicht || fail "the page view does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    picture pages
}

# "<left> <right> <top> <bottom>": the frame the window manager put around
# the window of that title (0 0 0 0 without one).
frame_extents() { # <title>
    local id extents
    id=$(shown_window "$1") || return 1
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}
# covers_screen <title> <what>: the window of that title lies at 0,0 with
# the screen's size, without a frame, and the X server shows it, not a
# panel or another window, at the screen's corners and in its middle (a
# window manager places it soon after it shows: 10 s, times the patience).
covers_screen() { # <title> <what>
    local title=$1 what=$2 place extents seen width height
    read -r width height <<<"$(screen_size)"
    covering() {
        local point
        place=$(window_place "$title")
        extents=$(frame_extents "$title")
        seen=
        for point in "1 1" "1 $((height - 2))" "$((width - 2)) $((height - 2))" "$((width - 2)) $((height / 2 + 16))" \
            "$((width / 2)) $((height / 2))"; do
            seen="$seen$("$xin" at $point);"
        done
        [ "$place" = "0 0 $width $height" ] && [ "$extents" = "0 0 0 0" ] &&
            [ "$seen" = "$title;$title;$title;$title;$title;" ]
    }
    within 10 covering && return 0
    picture "not-covered"
    fail "$what does not cover the screen: it lies at \"$place\" (left, top, width, height) in a frame of \"$extents\", and the screen shows \"$seen\" at its corners and middle"
}

# menu_button_like_right_click <menu's title>: the menu button in the bottom
# left corner of the show (▲) opens the menu a right click into the show
# opens, of the same size; the show has the keyboard again after each. Qt
# titles a popup menu with the program file's name.
menu_button_like_right_click() { # <menu's title>
    local menu=$1 by_right_click by_button
    "$xin" rightclick 600 300 || fail "no right click on the show"
    if wait_for "$menu" 10; then
        by_right_click=$(window_place "$menu" | cut -d' ' -f3-)
        key Escape
        wait_gone "$menu" || fail "Esc did not close the show's menu"
        click 8 $(($(screen_size | cut -d' ' -f2) - 8)) # ▲
        if wait_for "$menu" 10; then
            by_button=$(window_place "$menu" | cut -d' ' -f3-)
            [ "$by_button" = "$by_right_click" ] ||
                fail "the ▲ button opened a menu of $by_button pixels, a right click one of $by_right_click"
            key Escape
            wait_gone "$menu" || fail "Esc did not close the menu of the ▲ button"
        else
            fail "a click on the ▲ button in the show's bottom left corner opened no menu"
        fi
    else
        fail "a right click on the show opened no menu"
    fi
}

# esc_ends_show <what>: Esc, and the show is gone within half a second of
# it. The time counts from the key (gone out as the helper ended) to the
# start of the first look at the screen that finds the show gone: a look
# takes a while on a busy machine, and it asks the X server at its start.
esc_ends_show() { # <what>
    local escaped look took=
    key Escape
    escaped=$(date +%s%N)
    while [ $((($(date +%s%N) - escaped) / 1000000)) -lt $((5000 * screen_patience)) ]; do
        look=$(date +%s%N)
        window_open "Album-Show" || {
            took=$(((look - escaped) / 1000000))
            break
        }
    done
    if [ -z "$took" ]; then
        fail "Esc $1 did not end the show"
    elif [ "$took" -gt 500 ]; then
        fail "Esc $1 ended the show only after $took ms"
    fi
}
