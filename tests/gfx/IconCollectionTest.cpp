// Shell icon cache: keys, sizes, caching and ownership of the icons.
#include "gfx/IconCollection.h"
#include "core/GetIconModule.h"
#include "core/modKorviGlobals.h"
#include "gfx/modWindowIcon.h"
#include "platform/forms/Form.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using GetIconModule::HICON;

namespace {

// Uses EXPECT because ASSERT returns without a value and so compiles only in void functions. The
// file is closed when f goes out of scope, so the content is written before the caller uses the
// path.
QString MakeFile(const QString& name)
{
    const QString path = testsupport::HomeDir() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

// A program folder with the editor's executable in it.
class ProgramFolder : public testing::Test {
protected:
    // AppPath is global, so it is saved before anything can fail. GoogleTest calls TearDown even
    // after a failed ASSERT in SetUp, and the old path comes back either way.
    void SetUp() override
    {
        saved = modKorvi::AppPath;
        const QString dir = testsupport::HomeDir() + QStringLiteral("/prog/");
        QDir().mkpath(dir);
        modKorvi::AppPath = dir;
        QFile exe(dir + modKorvi::ExeFileName);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        // The literal is split because E is a hex digit: written in one piece, the escape would
        // read on as \x7fE.
        exe.write("\x7f"
                  "ELF");
        exe.close();
        // Adds the owner's execute right to the rights the file already has, so it is a program by
        // its mode as well as by its first bytes.
        exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);
    }
    void TearDown() override { modKorvi::AppPath = saved; }
    QString saved;
};

// Measures the width only; the tests take icons to be square.
int IconSide(HICON icon)
{
    return GetIconModule::IconImage(icon).Width();
}

} // namespace

// A key is a file with an icon number after "|", a type starting with a dot, or a path. Nothing
// before "|" means the program itself. A type gives an icon even when it is unknown, while a full
// path must exist: ".jpg" is found but "/fehlt.jpg" in the home folder is not.
TEST_F(ProgramFolder, KeysGiveIconsOfTheRightSize)
{
    const QString photo = MakeFile(QStringLiteral("Urlaub.jpg"));
    struct Case {
        QString key;
        bool found;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("|0"), true},    // the program's own icon
        {QStringLiteral(" | 0 "), true}, // spaces around both parts
        {QStringLiteral("|1"), false},   // the program has one icon
        {QStringLiteral("|x"), false},   // not a number
        {QStringLiteral("."), true},     // a nameless type: the plain file icon
        {modKorvi::AppPath + modKorvi::ExeFileName + QStringLiteral("|0"), true},
        {testsupport::HomeDir() + QStringLiteral("/fehlt.exe|0"), false},
        {QStringLiteral(".jpg"), true}, // a type, no file needed
        {QStringLiteral(".nosuchtypeatall"), true},
        {QStringLiteral("."), true}, // a nameless type: the plain file icon
        {photo, true},
        {QLatin1Char('"') + photo + QLatin1Char('"'), true},
        {testsupport::HomeDir(), true}, // a folder
        {testsupport::HomeDir() + QStringLiteral("/fehlt.jpg"), false},
    };
    for (const bool large : {true, false}) {
        // A new cache for each size, with Large set before the first key, so no icon from the
        // round before can answer.
        IconCollection cache;
        cache.Large = large;
        for (const Case& c : cases) {
            HICON icon = cache.GetIcon(c.key);
            EXPECT_EQ(icon != nullptr, c.found) << c.key.toStdString() << " large " << large;
            if (icon) {
                EXPECT_EQ(IconSide(icon), large ? 32 : 16) << c.key.toStdString();
                EXPECT_TRUE(GetIconModule::IsIcon(icon));
            }
        }
    }
}

// The editor's and the viewer's program files show the product's icon (the
// viewer's on the "Als Viewer" page of saving under another name); another
// program file shows what the desktop shows for it.
TEST_F(ProgramFolder, OurProgramsShowTheProductsIcon)
{
    QFile viewer(modKorvi::AppPath + modKorvi::ViewerFileName);
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("\x7f"
                 "ELF");
    viewer.close();
    // The copy has the same bytes as the viewer, so a different icon can only come from where the
    // file lies and what it is called. QFile::copy does not overwrite, so the ASSERT also fails if
    // the target already exists.
    ASSERT_TRUE(QFile::copy(viewer.fileName(), testsupport::HomeDir() + QStringLiteral("/andere")));
    // Taken in the large size to match cache.Large below; images of different sizes would never
    // compare equal.
    const QImage product = IconCollection::ProductIcon(IconCollection::LargeSize).Image();
    ASSERT_FALSE(product.isNull());
    const struct {
        QString file;
        bool product;
    } cases[] = {
        {modKorvi::AppPath + modKorvi::ExeFileName, true},
        {modKorvi::AppPath + modKorvi::ViewerFileName, true},
        {modKorvi::AppPath + QStringLiteral("./") + modKorvi::ViewerFileName, true},
        {testsupport::HomeDir() + QStringLiteral("/andere"), false},
    };
    for (const auto& c : cases) {
        IconCollection cache;
        cache.Large = true;
        HICON icon = cache.GetIcon(c.file);
        ASSERT_NE(icon, nullptr) << c.file.toStdString();
        const QImage shown = GetIconModule::IconImage(icon).Image();
        // Checks both directions: our programs must show exactly this image, and the copy must
        // show another one.
        EXPECT_EQ(shown == product, c.product) << c.file.toStdString();
    }
}

TEST_F(ProgramFolder, KeysAreCachedWithoutRegardToCaseAndMissesAreNot)
{
    IconCollection cache;
    HICON jpg = cache.GetIcon(QStringLiteral(".JPG"));
    ASSERT_NE(jpg, nullptr);
    // The same handle and not merely an equal picture: the second spelling is answered from the
    // cache, and Count stays at 1.
    EXPECT_EQ(cache.GetIcon(QStringLiteral(".jpg")), jpg);
    EXPECT_EQ(cache.Count(), 1);

    EXPECT_EQ(cache.GetIcon(QStringLiteral("|zwei")), nullptr);
    EXPECT_EQ(cache.Count(), 1);
    // A missing file is asked again, and found once it is there.
    const QString path = testsupport::HomeDir() + QStringLiteral("/spaeter.png");
    EXPECT_EQ(cache.GetIcon(path), nullptr);
    MakeFile(QStringLiteral("spaeter.png"));
    EXPECT_NE(cache.GetIcon(path), nullptr);
    // The two entries are ".jpg" and the file that now exists. Neither the bad icon number nor the
    // first, failed request for the file left one behind.
    EXPECT_EQ(cache.Count(), 2);

    // Quotes make no difference to the icon.
    const QImage plain = GetIconModule::IconImage(cache.GetIcon(path));
    // Compares the images and not the handles, so it does not matter whether the quoted key gets
    // an entry of its own.
    const QImage quoted = GetIconModule::IconImage(cache.GetIcon(QLatin1Char('"') + path + QLatin1Char('"')));
    EXPECT_EQ(plain, quoted);
}

TEST_F(ProgramFolder, DestroyingTheCacheDestroysExactlyItsIcons)
{
    // Icons made elsewhere may still be alive, so the test counts from here instead of expecting
    // absolute numbers.
    const int32_t before = GetIconModule::IconCount();
    HICON own = IconCollection::IconOfFile(QStringLiteral(".txt"), true, true);
    ASSERT_NE(own, nullptr);
    {
        IconCollection cache;
        cache.GetIcon(QStringLiteral(".jpg"));
        cache.GetIcon(QStringLiteral("|0"));
        cache.GetIcon(testsupport::HomeDir());
        cache.GetIcon(QStringLiteral(".JPG")); // cached: no new icon
        // Four are the directly requested icon plus the three cached ones: the type, the program
        // and the folder.
        EXPECT_EQ(GetIconModule::IconCount(), before + 4);
    }
    EXPECT_EQ(GetIconModule::IconCount(), before + 1);
    // The icon asked for directly belongs to the caller.
    EXPECT_TRUE(GetIconModule::IsIcon(own));
    EXPECT_TRUE(GetIconModule::DestroyIcon(own));
    // The handle is no longer valid after the first call, so destroying it again reports false and
    // leaves the count unchanged.
    EXPECT_FALSE(GetIconModule::DestroyIcon(own));
    EXPECT_EQ(GetIconModule::IconCount(), before);
}

TEST(IconOfFile, SizesAndTypeLookups)
{
    // The second argument asks for the small size. The third looks only at the extension, so the
    // file bild.jpeg need not exist.
    HICON small = IconCollection::IconOfFile(QStringLiteral("bild.jpeg"), true, true);
    HICON large = IconCollection::IconOfFile(QStringLiteral("bild.jpeg"), false, true);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(IconSide(small), 16);
    EXPECT_EQ(IconSide(large), 32);
    // Without OnlyExt the file itself must exist.
    EXPECT_EQ(IconCollection::IconOfFile(QStringLiteral("bild.jpeg"), true, false), nullptr);
    // Icons from IconOfFile belong to the caller; left alive, they would stay in the count that
    // IconCount gives to other tests.
    GetIconModule::DestroyIcon(small);
    GetIconModule::DestroyIcon(large);
}

TEST(IconToPicture, ThePictureOwnsTheIcon)
{
    const int32_t before = GetIconModule::IconCount();
    HICON icon = IconCollection::IconOfFile(QStringLiteral(".png"), true, true);
    ASSERT_NE(icon, nullptr);
    {
        // From here on the picture owns the icon. The test does not call DestroyIcon, so the
        // handle can only become invalid because the picture ends with this block.
        std::shared_ptr<GetIconModule::IconPicture> picture = GetIconModule::IconToPicture(icon);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->PixelSize(), QSize(16, 16));
        EXPECT_EQ(picture->Handle(), icon);
    }
    EXPECT_FALSE(GetIconModule::IsIcon(icon));
    EXPECT_EQ(GetIconModule::IconCount(), before);
    EXPECT_EQ(GetIconModule::IconToPicture(nullptr), nullptr);
    EXPECT_EQ(GetIconModule::IconToPicture(icon), nullptr); // destroyed
    // Nothing to draw is no icon.
    QImage clear(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined content, so it must be filled to be sure that it is fully
    // transparent.
    clear.fill(Qt::transparent);
    EXPECT_EQ(GetIconModule::CreateIcon(clear), nullptr);
    EXPECT_EQ(GetIconModule::CreateIcon(QImage()), nullptr);
}

// Going into the topmost band must leave the form where it is; the left edge and the width stand
// for its position and size.
TEST(SetTopMost, PutsTheWindowIntoTheTopmostBand)
{
    forms::Form form;
    form.Move(10, 20, 200, 100);
    SetTopMost(form);
    EXPECT_TRUE(form.TopMost());
    EXPECT_EQ(form.Left(), 10);
    EXPECT_EQ(form.Width(), 200);
}
