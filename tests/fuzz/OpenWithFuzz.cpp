// Feeds arbitrary bytes through the readers of the desktop's program
// registrations: a desktop entry, a mimeapps.list naming it, and an Exec
// value split by its quoting rules with the file put in for its field codes.
// The input holds the three, parted by NUL bytes. Nothing may crash or hang;
// every program found has a name and no id twice, and an Exec value that
// expands at all names a program and hands it the file.
#include "platform/shell/Launch.h"
#include "platform/shell/OpenWith.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace shell {
// Nothing is started here.
bool StartProgram(const QString&, const QStringList&, const QString&, qint64*)
{
    std::abort();
}
} // namespace shell

namespace {

const QString kFile = QStringLiteral("/tmp/Bild 1.jpg");

bool HandsOverTheFile(const QStringList& args)
{
    if (args.isEmpty())
        return true;
    if (args.first().isEmpty())
        return false;
    for (const QString& arg : args)
        if (arg.contains(kFile))
            return true;
    return false;
}

// The desktop's folders, all below the private folder.
void UsePrivateFolders()
{
    static const bool done = [] {
        const QString root = fuzz::InputFolder().path();
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/none")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/none")).toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", "Fuzz");
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UsePrivateFolders();
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QByteArray entry = parts.value(0), list = parts.value(1), exec = parts.value(2);

    fuzz::WriteInputFile(QStringLiteral("data/applications/fuzz.desktop"), entry.constData(),
                         size_t(entry.size()));
    fuzz::WriteInputFile(QStringLiteral("config/fuzz-mimeapps.list"), list.constData(), size_t(list.size()));

    for (const QString& type : {QStringLiteral("image/jpeg"), QStringLiteral("image/*")}) {
        QSet<QString> ids;
        for (const shell::DesktopProgram& program : shell::ProgramsForMimeType(type)) {
            if (program.name.isEmpty() || ids.contains(program.id))
                std::abort();
            ids.insert(program.id);
            const QStringList args = shell::ExpandExec(program.exec, kFile);
            if (args.isEmpty() || !HandsOverTheFile(args))
                std::abort();
        }
    }
    shell::DesktopProgram program;
    if (shell::FindDesktopProgram(QStringLiteral("fuzz.desktop"), program) && program.name.isEmpty())
        std::abort();

    if (!HandsOverTheFile(shell::ExpandExec(QString::fromUtf8(exec), kFile)))
        std::abort();
    return 0;
}
