// Feeds arbitrary bytes as the manual's command line through its topic
// handling: the topic and the keep-on-top switch, the address of the topic's
// page, and that page read from the product's help file. Nothing may crash or
// hang, and a page is only ever found inside the help file's own folder.
//
// The help file is korvo.qch of the build (bin/ beside tests/fuzz/), or the
// one KORVI_HELP_FILE names.
#include "manual/modHelp.h"
#include "platform/help/HelpFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString Base;

void Close()
{
    help::CloseHelpFile();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QString file = qEnvironmentVariable("KORVI_HELP_FILE");
    if (file.isEmpty())
        file = QFileInfo(QString::fromLocal8Bit((*argv)[0])).absolutePath() +
               QStringLiteral("/../../bin/korvo.qch");
    Base = help::OpenHelpFile(file);
    if (Base.isEmpty()) {
        std::fprintf(stderr, "The help file %s cannot be opened\n", qPrintable(file));
        std::exit(1);
    }
    // The help engine goes before the libraries it uses.
    std::atexit(Close);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString commandLine =
        QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    bool onTop = false;
    const QString topic = modHelp::CommandLineTopic(commandLine, onTop);
    if (topic.isEmpty())
        std::abort();
    const QString address = modHelp::TopicAddress(Base, topic);
    QByteArray page;
    if (help::ReadHelpFile(address, page) && !address.startsWith(Base, Qt::CaseInsensitive))
        std::abort();
    return 0;
}
