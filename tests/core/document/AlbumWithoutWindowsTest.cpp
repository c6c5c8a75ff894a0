// The album document in a program without windows: this test links the
// document library alone. An album file is read, edited with undo and redo,
// and written again.
#include "core/AlbumDocument.h"
#include "core/AlbumProperties.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviAlbumOps.h"
#include "core/modKorviUndo.h"
#include "platform/sys/TextFile.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QStringList Captions()
{
    QStringList captions;
    for (int32_t i = 1; i <= modAlsoInViewer::PhotosUpperBound(); ++i)
        captions << modAlsoInViewer::Photos[size_t(i)]->Caption;
    return captions;
}

} // namespace

TEST(AlbumWithoutWindows, IsReadEditedWithUndoAndWritten)
{
    // No main window: the procedures work on the document of their own.
    ASSERT_EQ(AlbumDocument::MainWindow, nullptr);
    AlbumDocument& album = TheAlbum();

    const QString path = QDir(testsupport::HomeDir()).filePath(QStringLiteral("Reise.kvb"));
    ASSERT_TRUE(sys::WriteTextLines(path,
                                    {"<Header>", " Version=3.0", " Caption=Reise",
                                     " Comment=", " Cover=", " DefPath=", "</Header>", "<Photos>", " <Photo>",
                                     "  FileName=/bilder/a.jpg", "  Caption=Anfang", " </Photo>", " <Photo>",
                                     "  FileName=/bilder/b.jpg", "  Caption=Ende", " </Photo>", "</Photos>"},
                                    QStringLiteral("\r\n")));
    QStringList lines;
    ASSERT_TRUE(sys::ReadTextLines(path, &lines));
    albumfile::AlbumReader reader;
    reader.ReadLines(lines);
    album.SetAlbumHeaderValues(reader.Header);
    album.Album_FileName = path;
    modAlsoInViewer::Photos = reader.Photos;
    modKorvi::UndoList.Clear();
    modKorvi::RedoList.Clear();
    ASSERT_EQ(Captions(), QStringList({"Anfang", "Ende"}));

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

    // Written and read again, the album holds the edits.
    ASSERT_TRUE(sys::WriteTextLines(
        path, albumfile::WriteAlbumLines(album.AlbumHeaderValues(), modAlsoInViewer::Photos),
        QStringLiteral("\r\n")));
    ASSERT_TRUE(sys::ReadTextLines(path, &lines));
    albumfile::AlbumReader again;
    again.ReadLines(lines);
    EXPECT_EQ(again.Header.Caption, QStringLiteral("Reise 2026"));
    ASSERT_EQ(again.Photos.size(), 3u);
    EXPECT_EQ(again.Photos[1]->Caption, QStringLiteral("Start"));
    EXPECT_EQ(again.Photos[1]->FileName(), QStringLiteral("/bilder/a.jpg"));
    EXPECT_EQ(again.Photos[2]->Caption, QStringLiteral("Ende"));
}
