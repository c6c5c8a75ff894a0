// Feeds arbitrary bytes through the two readers of folder objects: a shelf's
// FldObj.ini (the choice of object and photo) and an object's description
// FldObjs/<name>.kfd, read from a file as the library reads it. Nothing may
// crash or hang; the description's pixel numbers stay within their bounds and
// its picture inside the FldObjs folder.
#include "core/CFldObj.h"
#include "core/SideFileFormats.h"
#include "core/modKorviGlobals.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // The library reads at most 64 KB of a shelf's file.
    const sidefiles::FolderObjectChoice choice = sidefiles::ReadFolderObjectChoice(
        QByteArray::fromRawData(bytes, qsizetype(std::min<size_t>(size, 65536))));
    if (choice.object.contains(u'\n') || choice.photoFile.contains(u'\n'))
        std::abort();

    fuzz::WriteInputFile(QStringLiteral("FldObjs/Objekt.kfd"), bytes, size);
    modKorvi::AppPath = fuzz::InputFolder().path() + u'/';
    CFldObj object;
    object.Load(QStringLiteral("Objekt"));
    const QString folder = modKorvi::AppPath + QStringLiteral("FldObjs/");
    if (!object.FileName.startsWith(folder) ||
        QString(object.FileName).replace(u'\\', u'/').split(u'/').contains(QStringLiteral("..")))
        std::abort();
    for (const int32_t v :
         {object.SpaceBelow, object.x1, object.y1, object.X2, object.Y2, object.X3, object.Y3}) {
        if (v < -32767 || v > 32767)
            std::abort();
    }
    QPoint a, b, c;
    object.PhotoCorners(400, 300, a, b, c);
    return 0;
}
