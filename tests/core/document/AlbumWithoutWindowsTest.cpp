// The album document in a program without windows: this test links the
// document library alone, in a core application. An album file is opened
// with its side files, edited with undo and redo, saved, and opened again.
#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviAlbumOps.h"
#include "core/modKorviUndo.h"
#include "platform/sys/TextFile.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList Captions()
{
    QStringList captions;
    for (int32_t i = 1; i <= modAlsoInViewer::PhotosUpperBound(); ++i)
        captions << modAlsoInViewer::Photos[size_t(i)]->Caption;
    return captions;
}

QString InHome(const char* name)
{
    return QDir(testsupport::HomeDir()).filePath(QString::fromUtf8(name));
}

QStringList Lines(const QString& path)
{
    QStringList lines;
    sys::ReadTextLines(path, &lines);
    return lines;
}

void WriteAlbum(const QString& path, const char* version)
{
    ASSERT_TRUE(sys::WriteTextLines(path,
                                    {"<Header>", QStringLiteral(" Version=") + QLatin1String(version),
                                     " Caption=Reise", " Comment=", " Cover=", " DefPath=", "</Header>",
                                     "<Photos>", " <Photo>", "  FileName=/bilder/a.jpg", "  Caption=Anfang",
                                     " </Photo>", " <Photo>", "  FileName=<AlbumPhotosPath>/b.jpg",
                                     "  Caption=Ende", " </Photo>", "</Photos>"},
                                    QStringLiteral("\r\n")));
}

// A document that keeps what it was asked and told, and answers as set.
class AnsweringAlbum : public AlbumDocument {
public:
    bool answer = false;
    QStringList asked;
    QStringList told;
    bool AskYesNo(const QString& Question) override
    {
        asked << Question;
        return answer;
    }
    void ShowMessage(const QString& Message) override { told << Message; }
};

} // namespace

TEST(AlbumWithoutWindows, IsOpenedEditedWithUndoSavedAndOpenedAgain)
{
    // No main window, and not even a screen: the procedures work on the document of their own.
    ASSERT_EQ(AlbumDocument::MainWindow, nullptr);
    ASSERT_EQ(QCoreApplication::instance()->metaObject()->className(), QByteArray("QCoreApplication"));
    AlbumDocument& album = TheAlbum();

    // The album file with its view settings and its list of files moved into
    // the photos folder: b.jpg, which an item uses, and c.jpg, which none does.
    const QString path = InHome("Reise.kvb");
    WriteAlbum(path, "3.0");
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise.kps"), {"PresentationMode=2"}));
    ASSERT_TRUE(QDir().mkpath(InHome("Reise_Photos")));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise_Photos/b.jpg"), {"b"}));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise_Photos/c.jpg"), {"c"}));
    ASSERT_TRUE(
        sys::WriteTextLines(InHome("Reise.kmv"), {"/bilder/alt/b.jpg|b.jpg", "/bilder/alt/c.jpg|c.jpg"}));

    ASSERT_TRUE(album.ReadAlbumFile(path));
    EXPECT_EQ(album.Album_FileName, path);
    EXPECT_FALSE(album.Album_Changed);
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise"));
    ASSERT_EQ(Captions(), QStringList({"Anfang", "Ende"}));
    EXPECT_EQ(album.Album_ShowMode, 2);
    EXPECT_EQ(album.Album_MovedFiles.Count(), 2);

    // A caption, the album's caption and the order change, each with its undo step.
    modKorvi::AddUndoProp(1, QStringLiteral("Caption"), true);
    modAlsoInViewer::Photos[1]->Caption = QStringLiteral("Start");
    auto header = std::make_shared<CUndoStep>();
    header->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_Caption"),
                    AlbumProperties::Get(album, QStringLiteral("Album_Header_Caption")));
    modKorvi::PushUndoStep(header);
    album.Album_Header_Caption = QStringLiteral("Reise 2026");
    auto move = std::make_shared<CUndoStep>();
    move->AddItem(CUndoStep::ItemMoved, 1, QString(), 2);
    modKorvi::PushUndoStep(move);
    modKorvi::MovePhoto(2, 1, true);
    EXPECT_EQ(Captions(), QStringList({"Ende", "Start"}));
    EXPECT_TRUE(album.Album_Changed);

    // Undo takes back the order and the album's caption; redo brings the caption again.
    modKorvi::UndoRedo(true);
    EXPECT_EQ(Captions(), QStringList({"Start", "Ende"}));
    modKorvi::UndoRedo(true);
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise"));
    modKorvi::UndoRedo(false);
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise 2026"));
    EXPECT_EQ(modKorvi::UndoList.Count(), 2);
    EXPECT_EQ(modKorvi::RedoList.Count(), 1);

    // Saved: the list of moved files keeps only what no item uses.
    album.Album_ShowMode = 3;
    ASSERT_TRUE(album.SaveAlbum(QString(), false));
    album.SaveViewSettings(path);
    EXPECT_FALSE(album.Album_Changed);
    EXPECT_EQ(Lines(InHome("Reise.kmv")), QStringList({"/bilder/alt/c.jpg|c.jpg"}));

    // Opened again, the album holds the edits, with its side files.
    album.ResetAlbum();
    EXPECT_EQ(modKorvi::UndoList.Count(), 0);
    EXPECT_EQ(modAlsoInViewer::PhotosUpperBound(), 0);
    album.Album_ShowMode = 1;
    ASSERT_TRUE(album.ReadAlbumFile(path));
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise 2026"));
    EXPECT_EQ(Captions(), QStringList({"Start", "Ende"}));
    EXPECT_EQ(modAlsoInViewer::Photos[1]->FileName(), QStringLiteral("/bilder/a.jpg"));
    EXPECT_EQ(modAlsoInViewer::Photos[2]->FileName(), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    EXPECT_EQ(album.Album_ShowMode, 3);
    EXPECT_EQ(album.Album_MovedFiles.Count(), 1);
}

TEST(AlbumWithoutWindows, AsksAndTellsThroughItsWindowSide)
{
    AnsweringAlbum album;

    // A missing album is told, and nothing is open.
    EXPECT_FALSE(album.ReadAlbumFile(InHome("Fehlt.kvb")));
    ASSERT_EQ(album.told.size(), 1);
    EXPECT_TRUE(album.told[0].startsWith(QStringLiteral("Das gewählte Album wurde nicht gefunden: ")));

    // An album of a newer version is saved only after a Yes.
    const QString path = InHome("Neu.kvb");
    WriteAlbum(path, "3.5");
    ASSERT_TRUE(album.ReadAlbumFile(path));
    album.Album_Header_Caption = QStringLiteral("Geändert");
    const QStringList before = Lines(path);
    EXPECT_FALSE(album.SaveAlbum(QString(), false));
    ASSERT_EQ(album.asked.size(), 1);
    EXPECT_TRUE(album.asked[0].endsWith(QStringLiteral("Möchten Sie das Album wirklich speichern?")));
    EXPECT_EQ(Lines(path), before);
    album.answer = true;
    EXPECT_TRUE(album.SaveAlbum(QString(), false));
    EXPECT_TRUE(Lines(path).contains(QStringLiteral(" Caption=Geändert")));

    // Into a folder that is not there nothing is written, and that is told.
    EXPECT_FALSE(album.SaveAlbum(InHome("Weg/Neu.kvb"), false));
    EXPECT_TRUE(album.told.last().contains(InHome("Weg/Neu.kvb")));
    EXPECT_FALSE(QFileInfo::exists(InHome("Weg")));
}
