// The main of test programs without windows: a core application (no screen,
// no widgets) and a fresh, private home for each test.
#include "SwallowedErrors.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QCoreApplication app(argc, argv);
    testsupport::GiveEachTestAFreshHome();
    testsupport::FailOnSwallowedErrors();
    return RUN_ALL_TESTS();
}
