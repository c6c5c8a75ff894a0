// snapshot transition N --from A.jpg --to B.jpg --size WxH [--backward]
//                       [--frames DIR] [--step S -o OUT.png]
// snapshot effect N PHOTO --size WxH --ticks K [--end T] [--frames DIR]
// The frames of transition N from one photo to the next as the album show
// plays them (every frame into DIR, or frame S alone), and the first K ticks
// of animated photo effect N on a photo (its ending asked for after tick T).
// Frames are written as frame-001.png, ..., the last one always the screen
// the show leaves once the transition is over; ticks as tick-001.png, ....
#include "DisplayHost.h"
#include "Snapshot.h"

#include "platform/sys/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kTransitionUsage =
    "transition N --from A.jpg --to B.jpg --size WxH [--backward] [--frames DIR] [--step S -o OUT.png]";
constexpr const char* kEffectUsage = "effect N PHOTO --size WxH --ticks K [--end T] [--frames DIR]";

void NeedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        snapshot::Fail(QStringLiteral("no such file %1").arg(path));
    if (!info.isFile() || !info.isReadable())
        snapshot::Fail(QStringLiteral("cannot read %1").arg(path));
}

void NeedFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        snapshot::Fail(QStringLiteral("cannot make the folder %1").arg(path));
}

QString Numbered(const QString& folder, const char* stem, int n)
{
    return QStringLiteral("%1/%2-%3.png")
        .arg(folder, QString::fromUtf8(stem))
        .arg(n, 3, 10, QLatin1Char('0'));
}

QImage View(QzKoViewer& v)
{
    return v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight());
}

int RunTransition(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString from = snapshot::TakeOption(args, QStringLiteral("--from"));
    const QString to = snapshot::TakeOption(args, QStringLiteral("--to"));
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString frames = snapshot::TakeOption(args, QStringLiteral("--frames"));
    const QString stepText = snapshot::TakeOption(args, QStringLiteral("--step"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    const bool backward = snapshot::TakeFlag(args, QStringLiteral("--backward"));
    if (args.size() != 1 || from.isEmpty() || to.isEmpty() || sizeText.isEmpty() ||
        (frames.isEmpty() && out.isEmpty()) || stepText.isEmpty() != out.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot %1").arg(QString::fromUtf8(kTransitionUsage)));
    const int number = snapshot::ParseNumber(args.first(), QStringLiteral("N"), 0, 34);
    const int step =
        stepText.isEmpty() ? 0 : snapshot::ParseNumber(stepText, QStringLiteral("--step"), 1, 1000);
    const QSize size = snapshot::ParseSize(sizeText);
    NeedFile(from);
    NeedFile(to);
    if (!frames.isEmpty())
        NeedFolder(frames);

    snapshot::DisplayHost host(size);
    QzKoViewer& v = host.viewer;
    // The frames take no real time.
    sys::VirtualClock clock;
    v.MyEffect = 0;
    host.LoadShown(from, QString());
    bool failed = v.PicLoadFailed;
    int shown = 0;
    bool stepWritten = false;
    QImage written; // the last frame written into the folder
    v.FrameShown = [&](int32_t frame) {
        shown = frame + 1;
        if (!frames.isEmpty()) {
            written = View(v);
            snapshot::SavePng(written, Numbered(frames, "frame", shown));
        }
        if (shown == step) {
            snapshot::SavePng(View(v), out);
            stepWritten = true;
        }
    };
    v.MyEffect = number;
    host.LoadShown(to, QString(), backward);
    v.FrameShown = nullptr;
    // The frames end with the screen the show leaves: a transition may copy
    // its last step before the new photo is whole, and the show then draws it.
    if (!frames.isEmpty()) {
        const QImage leaves = View(v);
        if (leaves != written)
            snapshot::SavePng(leaves, Numbered(frames, "frame", shown + 1));
    }
    failed = failed || v.PicLoadFailed;
    if (step > 0 && !stepWritten)
        snapshot::Fail(
            QStringLiteral("--step %1: transition %2 has %3 frames").arg(step).arg(number).arg(shown));
    if (failed) {
        std::fprintf(stderr, "snapshot: a photo could not be loaded, the frames show its panel\n");
        return 1;
    }
    return 0;
}

int RunEffect(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString frames = snapshot::TakeOption(args, QStringLiteral("--frames"));
    const QString ticksText = snapshot::TakeOption(args, QStringLiteral("--ticks"));
    const QString endText = snapshot::TakeOption(args, QStringLiteral("--end"));
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-')) || sizeText.isEmpty() ||
        frames.isEmpty() || ticksText.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot %1").arg(QString::fromUtf8(kEffectUsage)));
    const int kind = snapshot::ParseNumber(args.at(0), QStringLiteral("N"), 1, 15);
    const int ticks = snapshot::ParseNumber(ticksText, QStringLiteral("--ticks"), 1, 10000);
    const int end = endText.isEmpty() ? 0 : snapshot::ParseNumber(endText, QStringLiteral("--end"), 0, 10000);
    const QString photo = args.at(1);
    const QSize size = snapshot::ParseSize(sizeText);
    NeedFile(photo);
    NeedFolder(frames);

    snapshot::DisplayHost host(size);
    QzKoViewer& v = host.viewer;
    v.MyEffect = 0;
    v.Funimation = kind;
    host.LoadShown(photo, QString());
    for (int t = 1; t <= ticks; ++t) {
        v.tmrFunimation.OnTimer();
        snapshot::SavePng(View(v), Numbered(frames, "tick", t));
        if (t == end)
            v.EndFunimation();
    }
    if (v.PicLoadFailed) {
        std::fprintf(stderr, "snapshot: the photo could not be loaded, the ticks show its panel: %s\n",
                     qUtf8Printable(photo));
        return 1;
    }
    return 0;
}

const snapshot::Command transitionCommand("transition", kTransitionUsage, RunTransition);
const snapshot::Command effectCommand("effect", kEffectUsage, RunEffect);

} // namespace
