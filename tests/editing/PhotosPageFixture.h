#pragma once
// The main window in edit mode on the photos page of an album at 1024 x 768,
// with the program's design bars, and albums of photos, videos and empty
// pages made from real JPEG files.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAddPhotos.h"
#include "platform/forms/Application.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

namespace editingtest {

// A photo as a camera writes it: a JPEG with a gradient and a bright block
// in its top left quarter, so that cut, turn and aspect show in a thumbnail.
inline void WritePhoto(const QString& path, int w, int h, QRgb tint = qRgb(60, 120, 200))
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(qRed(tint) * x / w, qGreen(tint), qBlue(tint) * y / h));
    QPainter(&picture).fillRect(QRect(w / 8, h / 8, w / 4, h / 4), Qt::yellow);
    ASSERT_TRUE(gdi::SaveAsJpeg(picture, path, 92));
}

// Lets the background builder of the window make the thumbnails of the
// photo list's cells in view.
inline void WaitForThumbnails(const PhotoListPage& list)
{
    int idle = 0;
    testsupport::RunUntil(
        [&] {
            gdi::WaitForBackgroundPictures();
            idle = list.ThumbLoadingItem == 0 ? idle + 1 : 0;
            return idle >= 30;
        },
        15000);
}

class PhotosPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::StartEditorQuietly();
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::ProgramDataDir();
        M().LoadDesignBars();
        folder_ = testsupport::HomeDir() + QStringLiteral("/Bilder");
        QDir().mkpath(folder_);
        M().Album.Album_FileName = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kvb");
        M().Move(0, 0, 1024, 768);
        M().Show();
        M().EditMode = true;
        M().ShowPage(1);
        shelltest::EditorAlbum().ClearPhotos();
        shelltest::EditorAlbum().ClearUndoHistory();
    }
    void TearDown() override
    {
        frmAddPhotos::ScriptedUser = nullptr;
        gdi::WaitForBackgroundPictures();
        forms::DoEvents();
        modKorvi::AppPath = savedAppPath_;
        shelltest::UnloadMainWindowQuietly();
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }
    CPhoto& P(int i) { return *shelltest::EditorAlbum().Photos()[size_t(i)]; }

    // Items: "p" a photo with a file, "v" a video, "e" an empty page.
    void MakeAlbum(const QString& kinds)
    {
        shelltest::EditorAlbum().ClearPhotos();
        int n = 0;
        for (QChar kind : kinds) {
            ++n;
            auto photo = std::make_shared<CPhoto>();
            if (kind == QLatin1Char('p')) {
                const QString file = folder_ + QStringLiteral("/bild%1.jpg").arg(n);
                WritePhoto(file, 400, 300, qRgb(40 * (n % 6), 120, 200));
                photo->SetFileName(file);
            } else if (kind == QLatin1Char('v')) {
                const QString file = folder_ + QStringLiteral("/clip%1.avi").arg(n);
                QFile(file).open(QIODevice::WriteOnly);
                photo->SetFileName(file);
                photo->ItemType = 1;
            }
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        M().Album_PhotosPageLoaded = false;
        M().Album.Album_MarkedPhoto = 0;
        M().Album.SelectedCount = 0;
        M().PhotoList().SelectionAnchor = 0;
        M().SetRegisterPage(1);
    }

    // Lets the background builder make the thumbnails of the cells in view.
    void WaitForThumbnails() { editingtest::WaitForThumbnails(M().PhotoList()); }

    // The photo list as the user handles it: the mouse on a cell, keys.
    QWidget* List() { return M().PhotoList().picPhotoList.Widget(); }
    QPoint CellPoint(int index, int dx, int dy)
    {
        int32_t X, Y;
        M().PhotoList().GetPhotoPos(index, X, Y);
        return QPoint(X + dx, Y - M().PhotoList().PhotosScroll.Value() + dy);
    }
    QPoint CellMiddle(int index) { return CellPoint(index, 65, 50); }
    // The pixel (x, y) of item `index`'s thumbnail square: as the list on
    // the screen shows it, and as the thumbnail strip holds it.
    std::pair<QRgb, QRgb> ThumbnailPixel(int index, int x, int y)
    {
        int32_t tx, ty;
        M().PhotoList().GetThumbNailPos(index, tx, ty);
        const QPoint shown = CellPoint(index, 20 + x, 3 + y);
        return {M().PhotoList().picPhotoList.Surface().pixel(shown),
                M().PhotoList().picThumbnails.Surface().pixel(tx + x, ty + y)};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), List()->mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(List(), &e);
    }
    void Click(int index, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, CellMiddle(index), button, button, mods);
        Mouse(QEvent::MouseButtonRelease, CellMiddle(index), button, Qt::NoButton, mods);
    }
    // Selects the listed items as the user does: a click, then Ctrl-clicks.
    void SelectCells(std::initializer_list<int> items)
    {
        bool first = true;
        for (int i : items) {
            Click(i, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(List(), &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods);
        QApplication::sendEvent(List(), &up);
    }
    // The selected items' numbers, then " m" and the current item.
    QString Selection()
    {
        QString out;
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            if (P(i).Selected)
                out += QString::number(i);
        return out + QStringLiteral(" m%1").arg(M().Album.Album_MarkedPhoto);
    }

    QString savedAppPath_;
    QString folder_;
};

} // namespace editingtest
