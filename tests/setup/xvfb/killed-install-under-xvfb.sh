#!/bin/bash
# An installation killed after its files landed, as a crash or a power cut
# ends it: the setup is killed on its links page, and the uninstall from the
# setup folder removes every installed file and the setup itself. Then the
# same install is killed on its finish page: the editor still starts through
# its desktop entry (the setup's "-o") and registers the album files with
# the desktop on its first start; the uninstall then removes every installed
# file, desktop entry, MIME package, glob, file-type key and application path
# of the product, and the setup itself.
#   killed-install-under-xvfb.sh <build folder>
set -u

build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/setup-screen.sh"

install_to_links
killed "$setup_pid" KILL
wait_ended "$setup_pid" || fail "the setup killed on the links page did not end"
[ -n "$(find "$HOME" "$TESMO_SYSTEM_ROOT" -path '*/Tesmo/Korvi/korvo' 2>/dev/null)" ] ||
    fail "no editor installed before the links page"
uninstalled_whole "the setup that uninstalls after a kill on the links page"

install_to_finish
killed "$setup_pid" KILL
wait_ended "$setup_pid" || fail "the killed setup did not end"
first_start_of_the_editor
grep -rqs "App Paths" "$HOME/.config/tesmo" "$TESMO_SYSTEM_ROOT" ||
    fail "no application path of the editor after the installation"

uninstalled_whole "the setup that uninstalls"
if grep -rqs 'App Paths' "$HOME/.config/tesmo" "$TESMO_SYSTEM_ROOT"; then
    fail "the editor's application path stayed"
fi
exit $failed
