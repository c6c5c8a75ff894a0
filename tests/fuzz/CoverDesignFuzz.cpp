// Feeds arbitrary bytes as a cover design Covers/<name>.kcv through the reader
// the editor and the viewer use: nothing may crash or hang, and every number
// comes out within its bounds.
#include "core/SideFileFormats.h"
#include "platform/sys/TextFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const sidefiles::CoverDesign d = sidefiles::ReadCoverDesign(sys::SplitTextLines(bytes));
    for (const int32_t border : {d.leftBorder, d.topBorder, d.rightBorder, d.bottomBorder}) {
        if (border < 0 || border > 100000)
            std::abort();
    }
    if (d.foreColor < 0 || d.foreColor > 0xFFFFFF)
        std::abort();
    for (const int32_t mode : {d.leftMode, d.topMode, d.rightMode, d.bottomMode, d.centerMode}) {
        if (mode < 0 || mode > 9)
            std::abort();
    }
    return 0;
}
