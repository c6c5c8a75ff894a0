// snapshot display PHOTO --size WxH [--arc A] [--cut L,T,R,B]
//                        [--caption TEXT --style N] [--curve FILE] -o OUT.png
// A photo as the album show shows it: the display control at that size with
// the photo's turn, cut, tone curve and caption. A photo that cannot be
// loaded is drawn with its panel and reported (exit code 1).
#include "DisplayHost.h"
#include "Snapshot.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Used twice: RunDisplay puts "usage: snapshot" in front of it when the arguments are wrong, and
// the command object at the end of the file carries it. So it starts with the subcommand and
// leaves the program's name out.
constexpr const char* kUsage =
    "display PHOTO --size WxH [--arc A] [--cut L,T,R,B] [--caption TEXT --style N] [--curve FILE] -o OUT.png";

// A whole number from a list of `count` separated by `separator`, each 0 or more.
std::vector<int> ParseNumbers(const QString& text, QChar separator, int count, const char* option)
{
    // Empty parts are kept, so "10,,5,5" has an empty second part that fails to convert and is
    // refused, not skipped.
    const QStringList parts = text.split(separator);
    std::vector<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok || v < 0)
            break;
        numbers.push_back(v);
    }
    // Both counts are needed. "10,20,x,5" stops at the x with two numbers, while "1,2,3,4,x" gives
    // four good numbers but five parts. Callers index the result without looking at its size, so
    // exactly `count` entries must come out.
    if (int(numbers.size()) != count || parts.size() != count)
        snapshot::Fail(QStringLiteral("%1 \"%2\": expected %3 whole numbers").arg(option, text).arg(count));
    return numbers;
}

int RunDisplay(const QStringList& arguments)
{
    // A copy, because the options are taken out of it one by one; what remains at the end should
    // be the photo alone.
    QStringList args = arguments;
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString arcText = snapshot::TakeOption(args, QStringLiteral("--arc"));
    const QString cutText = snapshot::TakeOption(args, QStringLiteral("--cut"));
    const QString caption = snapshot::TakeOption(args, QStringLiteral("--caption"));
    const QString styleText = snapshot::TakeOption(args, QStringLiteral("--style"));
    const QString curveFile = snapshot::TakeOption(args, QStringLiteral("--curve"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    // A leftover that starts with a dash counts as an unknown option, so a photo named that way
    // has to be given as "./-name.jpg".
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')) || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot %1").arg(QString::fromUtf8(kUsage)));
    const QSize size = snapshot::ParseSize(sizeText);
    const QString photo = args.first();
    const QFileInfo info(photo);
    if (!info.exists())
        snapshot::Fail(QStringLiteral("no such file %1").arg(photo));
    if (!info.isFile() || !info.isReadable())
        snapshot::Fail(QStringLiteral("cannot read %1").arg(photo));

    int arc = 0;
    if (!arcText.isEmpty()) {
        arc = ParseNumbers(arcText, QLatin1Char(','), 1, "--arc")[0];
        if (arc != 0 && arc != 90 && arc != 180 && arc != 270)
            snapshot::Fail(QStringLiteral("--arc \"%1\": expected 0, 90, 180 or 270").arg(arcText));
    }
    std::vector<int> cut;
    if (!cutText.isEmpty())
        cut = ParseNumbers(cutText, QLatin1Char(','), 4, "--cut");
    int style = 2;
    if (!styleText.isEmpty()) {
        // ParseNumbers has already refused negative numbers, so only the upper end is tested here.
        style = ParseNumbers(styleText, QLatin1Char(','), 1, "--style")[0];
        if (style > 4)
            snapshot::Fail(QStringLiteral("--style \"%1\": expected 0 to 4").arg(styleText));
    }
    std::shared_ptr<CGradation> curve;
    if (!curveFile.isEmpty()) {
        QFile file(curveFile);
        if (!file.open(QIODevice::ReadOnly))
            snapshot::Fail(QStringLiteral("cannot read the curve %1").arg(curveFile));
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        // Counts the parts only: a comma after the last value makes 257 and is refused. The line
        // end of the file was trimmed off before.
        if (text.split(QLatin1Char(',')).size() != 256)
            snapshot::Fail(
                QStringLiteral("the curve %1: expected 256 values separated by commas").arg(curveFile));
        curve = std::make_shared<CGradation>();
        curve->FillFromString(text);
    }

    snapshot::DisplayHost host(size);
    QzKoViewer& v = host.viewer;
    // The turn, cut, curve and caption style are all set before LoadShown loads the photo.
    v.Arc = arc;
    if (cut.size() == 4) {
        v.LeftCut = cut[0];
        v.TopCut = cut[1];
        v.RightCut = cut[2];
        v.BottomCut = cut[3];
    }
    // Stays a null pointer when no --curve was given.
    v.Gradation = curve;
    v.TitleFormat = style;
    v.FontName = QStringLiteral("Times New Roman");
    v.FontSize = 22;
    host.LoadShown(photo, caption);
    // LoadShown has waited for a worker's decoding, so the surface is final here. It is saved
    // before the failure is looked at, so the picture with the panel is written even when the exit
    // code is 1.
    snapshot::SavePng(v.UserControl.Surface().copy(0, 0, size.width(), size.height()), out);
    if (v.PicLoadFailed) {
        std::fprintf(stderr, "snapshot: the photo could not be loaded, the picture shows the panel: %s\n",
                     qUtf8Printable(photo));
        return 1;
    }
    return 0;
}

const snapshot::Command displayCommand("display", kUsage, RunDisplay);

} // namespace
