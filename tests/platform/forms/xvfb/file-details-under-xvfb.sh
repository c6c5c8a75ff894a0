#!/bin/bash
# The file dialogs' lists on a virtual screen: the German size and date of a
# file stand whole in their columns at the dialog's first size, as the X
# server shows the dialog, with the screen's own resolution and fonts.
#   file-details-under-xvfb.sh <build folder>
set -u
build=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/../../../support/virtual-screen.sh"
export QT_QPA_PLATFORM=xcb KORVI_TEST_ON_SCREEN=1
virtual_screen -- "$build/tests/test_platform_forms" --gtest_filter=Dialogs.FileDialogsListSizesAndDatesInGerman
