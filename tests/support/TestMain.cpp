// The main of every test program: an offscreen Qt application and a fresh,
// private home for each test.
#include "TestHome.h"
#include "platform/sys/Memory.h"

#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The dialogs a test did not script: a message box is answered as Escape
// would answer it and every other dialog is cancelled, so no test can wait
// for a person. Each one is named on the error output.
class UnscriptedDialogs : public forms::DialogHandler {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "unscripted message box \"%s\": %s\n", qUtf8Printable(request.title),
                     qUtf8Printable(request.prompt));
        return forms::EscapeAnswer(request.Buttons());
    }
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest& request) override
    {
        Note("open file", request.title);
        return {};
    }
    forms::SaveFileResult SaveFile(const forms::SaveFileRequest& request) override
    {
        Note("save file", request.title);
        return {};
    }
    QString ChooseFolder(const forms::FolderRequest& request) override
    {
        Note("choose folder", request.title);
        return QString();
    }
    forms::FontResult ChooseFont(const forms::FontRequest& request) override
    {
        Note("choose font", request.title);
        return {};
    }

private:
    static void Note(const char* kind, const QString& title)
    {
        std::fprintf(stderr, "unscripted %s dialog \"%s\" cancelled\n", kind, qUtf8Printable(title));
    }
};

class FreshHomeListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override
    {
        testsupport::EnterFreshHome(QString::fromUtf8(info.test_suite_name()) + QLatin1Char('.') +
                                    QString::fromUtf8(info.name()));
    }
    void OnTestEnd(const testing::TestInfo&) override { testsupport::LeaveHome(); }
};

} // namespace

int main(int argc, char** argv)
{
    sys::TuneHeapForPictures();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no application and must stay quick.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    UnscriptedDialogs unscripted;
    forms::SetDialogHandler(&unscripted);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
    const int result = RUN_ALL_TESTS();
    forms::DestroyAllForms();
    forms::SetDialogHandler(nullptr);
    return result;
}
