// snapshot picview PICTURE --size WxH [--zoom F] [--cut L,T,R,B] [--turn DEGREES] -o OUT.png
// The picture view of that size with the picture loaded in cut mode: the
// crop frame from the cut margins, turned by the given degrees, at the
// fitting factor or at the zoom factor given.
#include "Snapshot.h"

#include "display/QzPicView.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <QFileInfo>
#include <cmath>

namespace {

// A bare form that gives the picture view a parent and an inner area of exactly the size asked
// for.
class PicViewHost : public forms::Form {
public:
    explicit PicViewHost(QSize size) : view(this)
    {
        Move(0, 0, size.width(), size.height());
        // Corrects the outer size by the border: an inner width of 784 after asking for 800 leads
        // to 1600 - 784 = 816 outside and 800 inside.
        Move(0, 0, 2 * size.width() - ScaleWidth(), 2 * size.height() - ScaleHeight());
        view.Frame.Move(0, 0, size.width(), size.height());
    }
    QzPicView view;
};

int RunPicView(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString zoomText = snapshot::TakeOption(args, QStringLiteral("--zoom"));
    const QString cutText = snapshot::TakeOption(args, QStringLiteral("--cut"));
    const QString turnText = snapshot::TakeOption(args, QStringLiteral("--turn"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    const QString usage = QStringLiteral(
        "usage: snapshot picview PICTURE --size WxH [--zoom F] [--cut L,T,R,B] [--turn DEGREES] -o OUT.png");
    if (args.size() != 1 || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(usage);
    const QSize size = snapshot::ParseSize(sizeText);
    bool ok = true;
    // 0 stands for the fitting factor, whether --zoom is missing or given as 0; ok stays true when
    // there is nothing to convert.
    const double zoom = zoomText.isEmpty() ? 0 : zoomText.toDouble(&ok);
    if (!ok || zoom < 0 || zoom > 100)
        snapshot::Fail(QStringLiteral("--zoom \"%1\": expected a factor from 0 to 100").arg(zoomText));
    // Left, top, right and bottom margins, all zero without --cut. An empty part, as in "10,,5,5",
    // still counts as one of the four but fails as a number.
    int cut[4] = {0, 0, 0, 0};
    if (!cutText.isEmpty()) {
        const QStringList parts = cutText.split(QLatin1Char(','));
        if (parts.size() != 4)
            snapshot::Fail(QStringLiteral("--cut \"%1\": expected L,T,R,B").arg(cutText));
        for (int i = 0; i < 4; ++i)
            cut[i] = snapshot::ParseNumber(parts[i], QStringLiteral("--cut"), 0, 100000);
    }
    const int turn =
        turnText.isEmpty() ? 0 : snapshot::ParseNumber(turnText, QStringLiteral("--turn"), -45, 45);
    const QString file = QFileInfo(args.first()).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        snapshot::Fail(QStringLiteral("no such file %1").arg(file));

    PicViewHost host(size);
    host.Show();
    QzPicView& v = host.view;
    // The picture comes first, because the zoom and the crop frame below apply to the one loaded.
    v.SetFile(file, false);
    if (v.LoadingError)
        snapshot::Fail(QStringLiteral("the picture cannot be loaded: %1").arg(file));
    if (zoom > 0) {
        // Fitting is switched off before the factor is set, so that the view keeps the factor
        // given instead of fitting the picture to its size.
        v.AdjSize = false;
        v.Zoom(zoom);
    }
    // Also called with four zeros, so the crop frame is set up even when no margins were given.
    v.CalcRedBorderFromCut(cut[0], cut[1], cut[2], cut[3]);
    // The view takes the angle in radians: 45 degrees become about 0.785.
    v.RedBorderArc = float(turn * M_PI / 180.0);
    v.SetSizeMode(-1, false, false);
    v.Redraw();
    // Pending events are handled after the redraw, so that the grab shows the finished view.
    forms::DoEvents();
    snapshot::SavePng(host.Grab(), out);
    return 0;
}

const snapshot::Command
    picviewCommand("picview",
                   "picview PICTURE --size WxH [--zoom F] [--cut L,T,R,B] [--turn DEGREES] -o OUT.png",
                   RunPicView);

} // namespace
