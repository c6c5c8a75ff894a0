// The About box (version text, product picture, link) and the web link's
// notice before the browser opens.
#include "QuietStart.h"
#include "core/QStringPrint.h"
#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Dialogs.h"
#include "shell/frmAbout.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/UrlCatcher.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs each test against a main window loaded in SetUp, with browser_ taking http and https links,
// so that a followed link shows up as an entry in browser_.urls.
class About : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the main window loads, because loading it sets AppPath anew; saved later,
        // TearDown would put back the wrong folder.
        savedAppPath_ = modKorvi::AppPath;
        shelltest::LoadMainWindowQuietly();
    }
    void TearDown() override
    {
        // frmAbout may be gone already, as after the click on Command1 in one test, so Unload has
        // to cope with a form that is not loaded.
        forms::Unload<frmAbout>();
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>(); // loaded by the own button's skin
        modKorvi::AppPath = savedAppPath_;
    }
    testsupport::UrlCatcher browser_{{QStringLiteral("http"), QStringLiteral("https")}};
    QString savedAppPath_;
};

// The pieces join into one string without line breaks and are compared exactly, so the blank at
// the end of a piece counts.
const QString kNotice = QStringLiteral("Wenn Sie diesen Link verwenden, wird Ihr Browser geladen, der ggf. "
                                       "eine Verbindung zum Internet herstellt, "
                                       "durch die möglicherweise Verbindungskosten entstehen. Für die "
                                       "Erreichbarkeit der Seite, auf die der Link "
                                       "verweist und für den Inhalt der durch diesen Link zu erreichenden "
                                       "Seiten wird keine Haftung übernommen.");

TEST_F(About, VersionTextHasTwoDigitMinorAndRevision)
{
    struct Case {
        int32_t major, minor, revision;
        const char* text;
    };
    // Minor and revision are padded to two digits, the major is not: 3, 0, 34 gives 3.00.34 and
    // 10, 1, 0 gives 10.01.00, while 12 passes unchanged.
    const Case cases[] = {{3, 0, 34, "3.00.34"}, {10, 1, 0, "10.01.00"}, {3, 12, 5, "3.12.05"}};
    for (const Case& c : cases)
        EXPECT_EQ(frmAbout::VersionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

TEST_F(About, LoadingPutsTheProgramVersionIntoItsLabel)
{
    frmAbout& about = forms::Instance<frmAbout>();
    EXPECT_EQ(about.Caption(), QStringLiteral("Info über Tesmo Korvi"));
    // The expected text comes from the same function and constants as the label, so it follows a
    // new version number; the pattern after it pins the form by itself and would fail for a minor
    // or revision of 100.
    EXPECT_EQ(about.Label2.Caption(),
              QStringLiteral("Version ") +
                  frmAbout::VersionText(frmAbout::AppMajor, frmAbout::AppMinor, frmAbout::AppRevision));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d\\d\\.\\d\\d$"))
                    .match(about.Label2.Caption())
                    .hasMatch());
    about.Command1.Click();
    EXPECT_FALSE(forms::IsLoaded<frmAbout>());
}

TEST_F(About, WebLinkAsksFirstAndOpensOnlyOnOk)
{
    const QString page = QStringLiteral("https://www.tesmo.example/neu");
    forms::ScriptedDialogs script;
    // Answers are used up in order: the first call is cancelled, the second confirmed. The handler
    // is declared after the script, so it goes first and never outlives the object it reports to.
    script.Answer(forms::vbCancel).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);

    forms::Instance<frmMain>().GoToWWW(page);
    EXPECT_TRUE(browser_.urls.isEmpty());
    forms::Instance<frmMain>().GoToWWW(page);
    ASSERT_EQ(browser_.urls.size(), 1);
    EXPECT_EQ(browser_.urls[0], QUrl(page));

    // Two notices for two calls: the cancelled one counts too, and an answer is not remembered for
    // the same page.
    ASSERT_EQ(script.Calls().size(), 2u);
    for (const auto& call : script.Calls()) {
        EXPECT_EQ(call.title, QStringLiteral("Internet-Link zu ") + page);
        EXPECT_EQ(call.text, kNotice);
        EXPECT_EQ(call.icon, forms::vbInformation);
        EXPECT_EQ(call.buttons, forms::vbOKCancel);
    }
}

TEST_F(About, ABrowserThatDoesNotStartIsReported)
{
    forms::ScriptedDialogs script;
    // The first OK accepts the notice, the second closes the message about the failed start.
    script.Answer(forms::vbOK).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);
    forms::Instance<frmMain>().GoToWWW(QStringLiteral(" "));
    ASSERT_EQ(script.Calls().size(), 2u);
    EXPECT_EQ(script.Calls()[1].text,
              QStringLiteral("Ihr Browser konnte nicht gestartet werden oder es wurde kein "
                             "unterstützter Browser gefunden."));
    EXPECT_EQ(script.Calls()[1].icon, forms::vbExclamation);
    // The title ends in two blanks, one from the fixed text and one that is the address itself.
    EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Internet-Link zu  "));
}

TEST_F(About, TheLinkLabelOpensTheMakersHomePage)
{
    forms::ScriptedDialogs script;
    // One answer is enough, since a link that opens shows nothing after the notice.
    script.Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(script);
    forms::Instance<frmAbout>().Label8.Click();
    ASSERT_EQ(browser_.urls.size(), 1);
    EXPECT_EQ(browser_.urls[0], QUrl(frmMain::MakerWebAddress));
}

TEST_F(About, Snapshot)
{
    // The path has to come first: the icon strip is loaded from it, and frmEmpty, unloaded next,
    // reads its skin from it when it loads again.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    modKorvi::IconStrip.LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("icons.kxg"));
    forms::Unload<frmEmpty>(); // the button skin comes from the program folder
    frmAbout& about = forms::Instance<frmAbout>();
    about.Show();
    const QImage shot = about.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QStringLiteral("shell_about")).isEmpty());
    // Icon 22 stands at (20, height - 60) on the picture's colour.
    const QImage left = about.Picture1.Surface();
    // Column 0 lies left of the icon's 40 by 40 square, so it gives the plain ground. One
    // differing pixel in the square proves that something was drawn, and the corner check below
    // shows that the ground itself is even.
    const QRgb below = left.pixel(0, 91);
    bool drawn = false;
    for (int y = left.height() - 60; y < left.height() - 20; ++y)
        for (int x = 20; x < 60; ++x)
            drawn = drawn || left.pixel(x, y) != below;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(left.pixel(5, left.height() - 5), below);
}

} // namespace
