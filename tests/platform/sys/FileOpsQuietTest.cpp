// File operations without anyone to ask: they answer the safe way. With
// someone to ask, the answers decide. A failure is told with its true cause.
#include "platform/shell/ShellTestUtil.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/PathInfo.h"
#include "support/TestHome.h"

#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace shelltest;

namespace {

// Answers with what it was given and keeps what it was asked.
class Answering : public sys::FileOpsUi {
public:
    Answer replace = Answer::No;
    bool deletes = false;
    QStringList asked;
    QStringList errors;

    Answer AskReplace(const QString& question, const QString& title) override
    {
        asked << title + QLatin1Char('|') + question;
        return replace;
    }
    bool ConfirmDelete(const QString& question, const QString& title, bool) override
    {
        asked << title + QLatin1Char('|') + question;
        return deletes;
    }
    void ShowError(const QString& message, const QString&) override { errors << message; }
    bool ShowProgress(const QString&, const QString&, int) override { return true; }
    void EndProgress() override {}
};

} // namespace

TEST(FileOpsWithoutWindows, ReplaceNothingAndDeleteNothingThatNeedsAnAnswer)
{
    const QString source = Home() + QStringLiteral("/quelle/a.jpg");
    const QString target = Home() + QStringLiteral("/ziel/a.jpg");
    Write(source, "neu");
    Write(target, "alt");

    // A copy or a move onto an existing file leaves both files as they were.
    sys::FileOpResult r = sys::CopyFiles({source}, target, 0);
    EXPECT_TRUE(r.anyAborted);
    EXPECT_EQ(Read(target), QByteArray("alt"));
    r = sys::MoveFiles({source}, target, 0);
    EXPECT_TRUE(r.anyAborted);
    EXPECT_EQ(Read(target), QByteArray("alt"));
    EXPECT_EQ(Read(source), QByteArray("neu"));

    // A delete that asks first deletes nothing.
    r = sys::DeleteFiles({source}, 0);
    EXPECT_EQ(r.code, sys::FILEOP_CANCELLED);
    EXPECT_TRUE(QFileInfo::exists(source));

    // What needs no answer is done: a copy under a free name, a confirmed delete.
    EXPECT_TRUE(sys::CopyFiles({source}, target, sys::FOF_RENAMEONCOLLISION).Ok());
    EXPECT_EQ(Read(Home() + QStringLiteral("/ziel/a (2).jpg")), QByteArray("neu"));
    EXPECT_TRUE(sys::DeleteFiles({source}, sys::FOF_NOCONFIRMATION).Ok());
    EXPECT_FALSE(QFileInfo::exists(source));

    // A failure goes into the result only.
    r = sys::CopyFiles({Home() + QStringLiteral("/fehlt.jpg")}, target, 0);
    EXPECT_EQ(r.code, sys::FILEOP_NO_SOURCE);
}

TEST(FileOpsWithoutWindows, TheAnswersOfTheAskedDecide)
{
    const QString source = Home() + QStringLiteral("/quelle/a.jpg");
    const QString target = Home() + QStringLiteral("/ziel/a.jpg");
    struct Case {
        sys::FileOpsUi::Answer answer;
        QByteArray targetAfter;
        bool aborted;
        int32_t code;
    };
    const Case cases[] = {
        {sys::FileOpsUi::Answer::Yes, "neu", false, 0},
        {sys::FileOpsUi::Answer::No, "alt", true, 0},
        {sys::FileOpsUi::Answer::Cancel, "alt", true, sys::FILEOP_CANCELLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        Write(source, "neu");
        Write(target, "alt");
        Answering ui;
        ui.replace = c.answer;
        const sys::FileOpResult r = sys::CopyFiles({source}, target, sys::FOF_SILENT, &ui);
        EXPECT_EQ(ui.asked,
                  QStringList({QStringLiteral("Datei ersetzen|Die Datei \"%1\" existiert bereits.\r\n"
                                              "Möchten Sie sie ersetzen?")
                                   .arg(target)}));
        EXPECT_EQ(Read(target), c.targetAfter);
        EXPECT_EQ(r.anyAborted, c.aborted);
        EXPECT_EQ(r.code, c.code);
    }

    // The delete question, answered Yes; an error is told unless told not to.
    Answering ui;
    ui.deletes = true;
    EXPECT_TRUE(sys::DeleteFiles({source}, sys::FOF_SILENT, &ui).Ok());
    EXPECT_EQ(
        ui.asked,
        QStringList({QStringLiteral("Datei löschen|Möchten Sie \"a.jpg\" wirklich endgültig löschen?")}));
    EXPECT_FALSE(QFileInfo::exists(source));
    const QString missing = Home() + QStringLiteral("/fehlt.jpg");
    sys::CopyFiles({missing}, target, sys::FOF_SILENT | sys::FOF_NOERRORUI, &ui);
    EXPECT_TRUE(ui.errors.isEmpty());
    sys::CopyFiles({missing}, target, sys::FOF_SILENT, &ui);
    EXPECT_EQ(ui.errors.size(), 1);
}

TEST(FileOpsWithoutWindows, EachFailureIsToldWithItsOwnCause)
{
    const QString home = Home();
    const QString readOnly = home + QStringLiteral("/schreibgeschuetzt"); // a read-only view of a folder
    const QString tiny = home + QStringLiteral("/klein");                 // a file system of 64 KiB
    const QString locked = home + QStringLiteral("/gesperrt");            // no right to write
    for (const QString& folder : {readOnly, tiny, locked})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Write(home + QStringLiteral("/eine-datei"), "kein Ordner");
    struct Case {
        const char* what;
        bool mounted; // needs a mount of its own
        QString target;
        int error;
        QString words; // what the message says of the cause
    };
    // Each but the full disk has to make the folder of its target first.
    const Case cases[] = {
        {"read-only volume", true, readOnly + QStringLiteral("/neu/bild.jpg"), EROFS,
         QStringLiteral("schreibgeschützt")},
        {"disk full", true, tiny + QStringLiteral("/bild.jpg"), ENOSPC,
         QStringLiteral("nicht genügend Speicherplatz")},
        {"name too long", false, home + QLatin1Char('/') + QString(300, u'n') + QStringLiteral("/bild.jpg"),
         ENAMETOOLONG, QStringLiteral("Der Name ist zu lang")},
        {"no right to write", false, locked + QStringLiteral("/neu/bild.jpg"), EACCES,
         QStringLiteral("Zugriff verweigert")},
        {"a file in the path", false, home + QStringLiteral("/eine-datei/neu/bild.jpg"), ENOTDIR,
         QStringLiteral("kein Ordner")},
    };
    // Each case's own photo, bigger than the small file system.
    QStringList photos;
    for (size_t i = 1; i <= std::size(cases); ++i) {
        photos << home + QStringLiteral("/quelle/%1.jpg").arg(i);
        Write(photos.back(), QByteArray(256 * 1024, 'x'));
    }

    // All in one operation: each photo fails with its own cause, told in
    // its own words, and the result keeps the cause of each.
    const auto copyAll = [&](bool withMounts) {
        QStringList sources, targets;
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].mounted && !withMounts)
                continue;
            sources << photos[qsizetype(i)];
            targets << cases[i].target;
        }
        Answering ui;
        sys::FileOpResult r;
        {
            const testsupport::PermissionsBind bind; // the rights bind also the superuser
            r = sys::FileOperation(sys::FO_COPY, sources, targets, sys::FOF_MULTIDESTFILES | sys::FOF_SILENT,
                                   &ui);
        }
        EXPECT_FALSE(r.Ok());
        ASSERT_EQ(ui.errors.size(), sources.size()) << ui.errors.join(QLatin1Char('\n')).toStdString();
        QSet<QString> texts;
        qsizetype n = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            if (c.mounted && !withMounts)
                continue;
            SCOPED_TRACE(c.what);
            const QString text = sys::ErrorText(c.error);
            texts.insert(text);
            EXPECT_TRUE(text.contains(c.words)) << text.toStdString();
            EXPECT_EQ(r.errors.value(photos[qsizetype(i)]), c.error);
            EXPECT_EQ(r.ReasonOf(photos[qsizetype(i)]), text);
            const QString& told = ui.errors[n++];
            EXPECT_TRUE(told.endsWith(QStringLiteral(" konnte nicht kopiert werden.\r\n") + text))
                << told.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.target));
        }
        // No two causes read the same.
        EXPECT_EQ(texts.size(), sources.size());
        EXPECT_EQ(r.ReasonOf(home + QStringLiteral("/nicht-dabei.jpg")), QString());
    };
    const bool mounted = testsupport::WithOwnMounts(
        [&] {
            const QByteArray view = QFile::encodeName(readOnly);
            return ::mount("none", QFile::encodeName(tiny).constData(), "tmpfs", 0, "size=64k") == 0 &&
                   ::mount(view.constData(), view.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, view.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                       0;
        },
        [&] { copyAll(true); });
    if (!mounted) {
        copyAll(false);
        GTEST_SKIP() << "the cases \"read-only volume\" and \"disk full\" were not run: the system allows "
                        "no mount namespace of its own for their volumes";
    }
}
