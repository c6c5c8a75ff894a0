// snapshot list [--files N] --size WxH -o OUT.png
// The import dialog's file list: N camera files (200 when not given) in the
// report style with three columns and small file-type pictures, grouped by
// day, with a selection made by clicks and a band dragged with Ctrl held,
// still in progress.
#include "Snapshot.h"

#include "import/QzNewList.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageListDraw.h"
#include "shell/frmEmpty.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// A photo and a film strip, 16 x 16.
void AddFileIcons(forms::ImageList& icons)
{
    // The order counts: the photo goes in first and the film strip second, and RunList's GetIcon
    // answers 1 for a photo and 2 for a film.
    for (int kind = 0; kind < 2; ++kind) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; without this the parts not painted would show
        // garbage.
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setPen(QColor(90, 90, 90));
        if (kind == 0) {
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(1, 2, 13, 11);
            p.fillRect(3, 4, 10, 8, QColor(120, 170, 220));
            p.fillRect(3, 9, 10, 3, QColor(80, 150, 70));
            p.setBrush(QColor(250, 210, 60));
            p.setPen(Qt::NoPen);
            p.drawEllipse(9, 5, 3, 3);
        } else {
            p.setBrush(QColor(50, 50, 60));
            p.drawRect(1, 2, 13, 11);
            // Four holes along each edge, at x = 2, 5, 8 and 11, each two pixels wide with a gap
            // of one.
            for (int x = 2; x < 14; x += 3) {
                p.fillRect(x, 3, 2, 2, QColor(230, 230, 230));
                p.fillRect(x, 11, 2, 2, QColor(230, 230, 230));
            }
            p.fillRect(3, 6, 10, 4, QColor(200, 120, 60));
        }
        icons.Add(icon);
    }
}

void Mouse(forms::Control& c, QEvent::Type type, int x, int y, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods)
{
    QWidget* w = c.Widget();
    // Qt reports no causing button for a move; the buttons held go in `buttons`. Callers pass the
    // state after the event, so a press includes the left button and a release doesn't.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, buttons, mods);
    // Delivered at once, not queued: the list has handled the event when this returns, which lets
    // RunList test BandActive right after the move.
    QApplication::sendEvent(w, &e);
}

int RunList(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString filesText = snapshot::TakeOption(args, QStringLiteral("--files"));
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    if (!args.isEmpty() || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot list [--files N] --size WxH -o OUT.png"));
    const QSize size = snapshot::ParseSize(sizeText);
    // Text that is no number becomes 0 and is caught by the range test below.
    const int n = filesText.isEmpty() ? 200 : filesText.toInt();
    if (n < 1 || n > 100000)
        snapshot::Fail(QStringLiteral("--files: 1 to 100000"));

    forms::ImageList icons;
    AddFileIcons(icons);
    const int32_t handle = forms::ImageListHandle(&icons);
    int result = 0;
    {
        // The block makes the list and its host go away before the icons they draw from, and
        // before frmEmpty is unloaded.
        forms::Form host;
        host.Move(0, 0, size.width(), size.height());
        QzNewList list(&host);
        list.GetIcon = [&](int32_t, const QString& caption, const QString&, int16_t column, const QString&,
                           int32_t& icon, bool&, int32_t& imageList) {
            // Only the name column has a picture, in step with hasIcon below; for the others the
            // outputs are left as they came.
            if (column != 1)
                return;
            icon = caption.endsWith(QLatin1String(".MOV")) ? 2 : 1;
            imageList = handle;
        };
        list.GetSimpleIcon = list.GetIcon;
        list.AllowAdjustColumns = true;
        list.AdjustColumns = 3;
        std::vector<bool> hasIcon{false, true, false, false};
        // Entry 0 of each list is a filler, as columns count from 1: name, size and date.
        list.SetColumns({"", "Name", "Größe", "Datum"}, {0, 0, 1, 0}, {0, 200, 80, 120}, hasIcon,
                        {0, 2, 4, 4}, {0, 1, 2, 3}, false, false, false);
        QzNewListStore::MultipleItems a;
        a.Caption.assign(size_t(n) + 1, QString());
        a.TagKey.assign(size_t(n) + 1, QString());
        // Items count from 1 too, and the further columns lie one after the other: first the sizes
        // of all items, then the dates. With 200 files, item 5 has its size at 5 and its date at
        // 205.
        a.OtherColumnsCapt.assign(size_t(2 * n) + 1, QString());
        a.OtherColumnsData.assign(size_t(2 * n) + 1, QVariant());
        const QLocale german(QLocale::German);
        // A quarter of the files for each of four days, at least one. With 10 files that is 2 a
        // day, and the cap at 3 below puts items 7 to 10 all on the last day.
        const int perDay = std::max(n / 4, 1);
        for (int i = 1; i <= n; ++i) {
            const bool video = i % 17 == 0;
            const int day = std::min((i - 1) / perDay, 3);
            a.Caption[size_t(i)] = QStringLiteral("IMG_%1.%2").arg(4000 + i).arg(video ? "MOV" : "JPG");
            a.TagKey[size_t(i)] = QStringLiteral("/media/karte/DCIM/100CANON/") + a.Caption[size_t(i)];
            // Worked out from i and not random, so the same call gives the same sizes: item 1 has
            // 2100 + 7919 % 3400 = 3219 KB. At the limit of 100000 files the product is still
            // within an int.
            const int kb = video ? 48000 + i * 37 : 2100 + (i * 7919) % 3400;
            a.OtherColumnsCapt[size_t(i)] = german.toString(kb) + QStringLiteral(" KB");
            a.OtherColumnsData[size_t(i)] = kb;
            // Days 0 to 3 become 13 down to 10 May, which has to agree with the group titles given
            // to GroupModeOn.
            a.OtherColumnsCapt[size_t(n + i)] = QStringLiteral("%1.05.2024 %2:%3")
                                                    .arg(13 - day, 2, 10, QLatin1Char('0'))
                                                    .arg(9 + i % 10)
                                                    .arg(i % 60, 2, 10, QLatin1Char('0'));
        }
        list.AddMultipleItems(a, false, false, false);
        // The same day sum as for the dates, plus 1 because the first group title is a filler: day
        // 3, the 10th, is group 4.
        for (int i = 1; i <= n; ++i)
            list.SetItemGroup(i, 1 + std::min((i - 1) / perDay, 3));
        list.GroupModeOn({"", "Heute", "Gestern", "Vorgestern", "Freitag, 10. Mai 2024"});
        list.Move(0, 0, size.width(), size.height());
        host.Show();
        list.Show();
        list.UserControl_EnterFocus();

        // Two items by clicks, then a band with Ctrl over five more.
        const auto rowY = [&](int pos) { return (pos - 1) * list.RowHeight + 9 - list.ListTopMinus(); };
        Mouse(list.picList, QEvent::MouseButtonPress, 40, rowY(3), Qt::LeftButton, Qt::NoModifier);
        Mouse(list.picList, QEvent::MouseButtonRelease, 40, rowY(3), Qt::NoButton, Qt::NoModifier);
        // Ctrl adds row 5 to the selection; a plain click would drop row 3.
        Mouse(list.picList, QEvent::MouseButtonPress, 40, rowY(5), Qt::LeftButton, Qt::ControlModifier);
        Mouse(list.picList, QEvent::MouseButtonRelease, 40, rowY(5), Qt::NoButton, Qt::ControlModifier);
        // The band is drawn from right to left, and in a narrow list it starts 20 pixels inside
        // the visible width.
        const int right = std::min(300, list.ViewWidth - 20);
        Mouse(list.picList, QEvent::MouseButtonPress, right, rowY(9), Qt::LeftButton, Qt::ControlModifier);
        Mouse(list.picList, QEvent::MouseMove, 60, rowY(13), Qt::LeftButton, Qt::ControlModifier);
        // Stops before anything is saved, so no picture without the band passes for a good one.
        if (!list.BandActive)
            snapshot::Fail(QStringLiteral("the band did not start"));
        // Grabbed while the button is still down, since the release below ends the drag and the
        // band with it.
        snapshot::SavePng(list.UserControl.Widget()->grab().toImage(), out);
        Mouse(list.picList, QEvent::MouseButtonRelease, 60, rowY(13), Qt::NoButton, Qt::ControlModifier);
    }
    forms::Unload<frmEmpty>();
    return result;
}

const snapshot::Command listCommand("list", "list [--files N] --size WxH -o OUT.png", RunList);

} // namespace
