# What the show's screen scripts share. Sourced after screen-script.sh and
# screen-windows.sh:
#   page_view_from_show   opens the page view with its icon in the show's
#                         bar (top right: two pages), waits until it has the
#                         keyboard and holds still, and pictures it as "pages"
page_view_from_show() {
    # The bar fades in when the pointer moves onto it.
    "$xin" move 900 300
    sleep 0.3
    "$xin" move 934 25
    sleep 0.6
    click 934 25
    wait_for Seitenansicht 30 || fail "the icon bar opened no page view"
    wait_focus Seitenansicht || fail "the page view does not have the keyboard, \"$("$xin" focus)\" has it"
    settle
    picture pages
}
