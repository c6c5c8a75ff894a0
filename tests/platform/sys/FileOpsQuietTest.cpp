// File operations without anyone to ask: they answer the safe way. With
// someone to ask, the answers decide.
#include "platform/shell/ShellTestUtil.h"
#include "platform/sys/FileOps.h"

#include <QFileInfo>
#include <gtest/gtest.h>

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
