// The main of every test program: an offscreen Qt application and a fresh,
// private home for each test.
#include "EscapeDialogs.h"
#include "SwallowedErrors.h"
#include "TestHome.h"
#include "platform/forms/Application.h"
#include "platform/sys/Background.h"
#include "platform/sys/Memory.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    sys::TuneHeapForPictures();
    // A test run on a virtual screen (KORVI_TEST_ON_SCREEN) keeps the X platform.
    if (qEnvironmentVariableIsEmpty("KORVI_TEST_ON_SCREEN"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no application and must stay quick.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    // The window's thread takes its turns as in the programs.
    sys::TakeShortTurns();
    // Qt's own dialogs speak German, as in the programs.
    forms::LoadQtGerman();
    // Dialogs a test did not script are answered as Escape and named.
    testsupport::EscapeDialogs unscripted(true);
    forms::SetDialogHandler(&unscripted);
    testsupport::GiveEachTestAFreshHome();
    testsupport::FailOnSwallowedErrors();
    const int result = RUN_ALL_TESTS();
    forms::DestroyAllForms();
    forms::SetDialogHandler(nullptr);
    return result;
}
