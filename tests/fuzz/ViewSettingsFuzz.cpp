// Feeds arbitrary bytes as an album's view settings through the reader the
// editor uses: nothing may crash or hang, and only a mode there is comes out.
#include "core/SideFileFormats.h"
#include "platform/sys/TextFile.h"

#include <QByteArray>
#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The last byte picks the locale, so both number forms are exercised.
    const QLocale locale =
        size > 0 && (data[size - 1] & 1) ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    const int32_t mode = sidefiles::ReadViewSettings(sys::SplitTextLines(bytes), locale);
    if (mode < 0 || mode > 3)
        std::abort();
    return 0;
}
