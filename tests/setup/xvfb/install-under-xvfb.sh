#!/bin/bash
# Installs the product from the medium into a temporary home on a virtual
# screen, as a user clicks through the pages; starts the installed album
# editor with the command of its desktop entry and answers its first start
# (the library, the visual effects), after which it has registered the album
# files with the desktop and shows its welcome page, and closes it with its
# own button "Beenden"; uninstalls it again and checks that the home is as
# it was but for the user's library, and that no desktop entry, MIME package
# or file-type key of the product stayed. Pictures of the pages go to
# <build>/snapshots/medium-*.png.
#   install-under-xvfb.sh <build folder>
# The medium is <build>/medium when `make medium` wrote it, else one is
# written into the temporary folder.
set -u

build=$(cd "${1:?build folder}" && pwd)
export SHOTS_PREFIX=medium
source "$(dirname "$0")/setup-screen.sh"

install_to_finish
close_finish
first_start_of_the_editor

# The uninstall from the setup folder, as the uninstall entry runs it.
uninstalled_whole "the setup that uninstalls"
exit $failed
