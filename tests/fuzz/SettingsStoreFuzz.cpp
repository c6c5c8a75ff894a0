// Feeds arbitrary bytes as a settings store file through the store's parser
// and writes the tree back: nothing may crash or hang, and what was written
// reads back to the same tree (writing it again gives the same bytes).
#include "platform/registry/RegistryTree.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace registry::detail;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Key root;
    Parse(bytes, root);
    const QByteArray written = Serialize(root, QStringLiteral("HKEY_CURRENT_USER"));
    Key again;
    Parse(written, again);
    if (Serialize(again, QStringLiteral("HKEY_CURRENT_USER")) != written)
        std::abort();
    return 0;
}
