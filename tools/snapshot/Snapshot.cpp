// snapshot SUBCOMMAND ARGUMENTS...: draws a window of the product into a PNG.
// Runs without a display; the settings of the run live in a temporary home,
// so the user's own settings are neither read nor changed.
#include "Snapshot.h"

#include "platform/sys/ProgramFolder.h"
#include "support/PrivateHome.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace snapshot {

namespace {

struct Entry {
    QString usage;
    Run run;
};

QMap<QString, Entry>& Commands()
{
    static QMap<QString, Entry> commands;
    return commands;
}

} // namespace

Command::Command(const char* name, const char* usage, Run run)
{
    Commands().insert(QString::fromUtf8(name), {QString::fromUtf8(usage), std::move(run)});
}

void Fail(const QString& message)
{
    std::fprintf(stderr, "snapshot: %s\n", qUtf8Printable(message));
    std::exit(2);
}

QString TakeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size())
        Fail(name + QStringLiteral(" needs a value"));
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool TakeFlag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

int ParseNumber(const QString& text, const QString& option, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        Fail(QStringLiteral("%1 \"%2\": expected a whole number from %3 to %4")
                 .arg(option, text)
                 .arg(min)
                 .arg(max));
    return value;
}

QSize ParseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
    if (!okW || !okH || w < 200 || h < 150 || w > 8000 || h > 8000)
        Fail(QStringLiteral("size \"%1\": expected WIDTHxHEIGHT, e.g. 1024x768").arg(text));
    return QSize(w, h);
}

void SavePng(const QImage& picture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture.isNull() || !picture.save(path, "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace snapshot

int main(int argc, char** argv)
{
    // A private home for the settings and no display needed.
    QTemporaryDir home;
    if (!home.isValid())
        snapshot::Fail(QStringLiteral("no temporary folder"));
    testsupport::PointStoresInto(home.path());
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our arguments are read before the application object, which would take
    // options such as --style for itself.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int appArgc = 1;
    QApplication app(appArgc, argv);

    const auto& commands = snapshot::Commands();
    if (args.isEmpty() || !commands.contains(args.first())) {
        std::fprintf(stderr, "usage:\n");
        for (const auto& entry : commands)
            std::fprintf(stderr, "  snapshot %s\n", qUtf8Printable(entry.usage));
        return 2;
    }
    const QString name = args.takeFirst();
    return commands.value(name).run(args);
}
