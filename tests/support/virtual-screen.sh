# The virtual screen the screen scripts run their programs on: 1024 x 768 in
# true colour, on the first free display. The server keeps running when its
# last program ends (-noreset): otherwise a program started just after
# another one ended finds it starting anew and cannot connect.
#   virtual_screen [<server option>...] -- <command> [<argument>...]
virtual_screen() {
    local options="-screen 0 1024x768x24 -noreset"
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        options="$options $1"
        shift
    done
    shift
    xvfb-run -a -s "$options" "$@"
}
