#pragma once
// An exported album in the test's home with the viewer beside it (in name:
// the viewer takes its folder and album name from ProgramFileOverride), and
// the user's keys, clicks and menu choices on the viewer's windows.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/sys/Clock.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "show/modPageView.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"
#include "viewer/frmCommercial.h"
#include "viewer/frmEmpty.h"
#include "viewer/frmMain.h"
#include "viewer/modViewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace viewertest {

using viewer::frmCommercial;
// The viewer's own main and menu windows (the album program has its own of those names).
using ViewerMain = viewer::frmMain;
using ViewerMenus = viewer::frmEmpty;

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        folder_ = testsupport::HomeDir() + QStringLiteral("/Urlaub");
        QDir().mkpath(folder_ + QStringLiteral("/Urlaub_Photos"));
        modViewer::ProgramFileOverride = folder_ + QStringLiteral("/Urlaub");
        QFile::copy(testsupport::ProgramDataDir() + QStringLiteral("pageview.kxg"),
                    folder_ + QStringLiteral("/pageview.kxg"));
        modPageView::PageViewSkin.reset();
        modAlsoInViewer::CfgPageViewShadow = true;
    }
    void TearDown() override
    {
        // The welcome window opens the main window as it goes, the main
        // window the goodbye window.
        forms::Unload<frmPresentation>();
        forms::Unload<frmPageView>();
        forms::Unload<frmCommercial>();
        forms::Unload<ViewerMain>();
        forms::Unload<frmCommercial>();
        forms::Unload<ViewerMenus>();
        forms::DoEvents();
        frmPresentation::Host = nullptr;
        modViewer::ProgramFileOverride.clear();
        modAlsoInViewer::RandomEffectCount = 0;
        modAlsoInViewer::RandomEffectList.fill(0);
        modPageView::PageViewSkin.reset();
        modKorvi::AppPath = savedAppPath_;
    }

    // ------------------------------------------------------------ the album

    QString PhotosFolder() const { return folder_ + QStringLiteral("/Urlaub_Photos"); }
    QString AlbumFile() const { return folder_ + QStringLiteral("/Urlaub.kvb"); }

    void WriteFile(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void WriteAlbum(const QByteArray& text) const { WriteFile(AlbumFile(), text); }

    // A photo of one colour in the photos folder, as a camera would write it.
    void WritePhoto(const QString& name, QRgb colour, int w = 64, int h = 48) const
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(PhotosFolder() + u'/' + name));
    }

    // An album of `count` photos with the header lines given.
    void WriteAlbumOfPhotos(int count, const QByteArray& headerLines = QByteArray(),
                            const QByteArray& lastItemLines = QByteArray()) const
    {
        QByteArray text = "<Header>\r\n Version=3.0\r\n Caption=Sommer am See\r\n Comment=Zwei|Wochen\r\n" +
                          headerLines + "</Header>\r\n<Photos>\r\n";
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("Foto%1.jpg").arg(i);
            WritePhoto(name, qRgb(40 * i % 256, 90, 160));
            text += " <Photo>\r\n  FileName=<AlbumPhotosPath>\\" + name.toUtf8() + "\r\n  AutoShowNext=0\r\n";
            if (i == count)
                text += lastItemLines;
            text += " </Photo>\r\n";
        }
        text += "</Photos>\r\n";
        WriteAlbum(text);
    }

    // ------------------------------------------------------------ the windows

    // The program's start: the welcome window.
    static frmCommercial& StartViewer()
    {
        modViewer::Main();
        forms::DoEvents();
        return forms::Instance<frmCommercial>();
    }
    // The start, then the welcome window closed by its button: the title page.
    static ViewerMain& OpenTitlePage()
    {
        StartViewer();
        Key(forms::Instance<frmCommercial>().ClientWidget(), Qt::Key_Return);
        forms::DoEvents();
        return forms::Instance<ViewerMain>();
    }

    static void Key(QWidget* widget, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_NE(widget, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(widget, &release);
        forms::DoEvents();
    }
    static void Press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(widget, nullptr);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), button,
                         button, Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
        forms::DoEvents();
    }

    // The next popup menu: what it shows (LastPopup afterwards), and the
    // entry chosen by the start of its text ("" closes it without a choice).
    struct PopupSeen {
        QStringList texts;
        QString bold;
        QStringList checked;
    };
    static void ChooseNextPopup(const QString& choice)
    {
        auto seen = std::make_shared<PopupSeen>();
        QTimer::singleShot(0, [seen, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                QString text = a->text();
                text.remove(u'&');
                seen->texts << text;
                if (a->font().bold())
                    seen->bold = text;
                if (a->isChecked())
                    seen->checked << text;
                if (!choice.isEmpty() && text.startsWith(choice))
                    chosen = a;
            }
            if (chosen)
                chosen->trigger();
            menu->close();
        });
        lastPopup_ = seen;
    }
    static const PopupSeen& LastPopup() { return *lastPopup_; }

    sys::VirtualClock clock_;
    QString folder_;
    QString savedAppPath_;
    inline static std::shared_ptr<PopupSeen> lastPopup_ = std::make_shared<PopupSeen>();
};

} // namespace viewertest
