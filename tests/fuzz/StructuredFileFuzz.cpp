// Feeds arbitrary bytes through the structured-file reader and writes the
// tree back: nothing may crash, hang or touch memory it does not own.
#include "core/CStructuredFileGroup.h"
#include "platform/sys/TextFile.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = sys::SplitTextLines(bytes);

    CStructuredFileGroup root;
    qsizetype next = 0;
    const int32_t error = root.Load(lines, next);
    if (error != 0 && error != CStructuredFileGroup::FormatError &&
        error != CStructuredFileGroup::DuplicateKeyError)
        __builtin_trap();
    if (next > lines.size())
        __builtin_trap();

    QStringList written;
    root.Save(written, 0);
    for (const auto& item : root.Items)
        (void)item->IsGroup();
    (void)root.GetValue(QStringLiteral("Header"), QString());
    return 0;
}
