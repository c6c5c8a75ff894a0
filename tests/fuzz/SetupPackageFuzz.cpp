// Feeds arbitrary bytes through the setup's readers of a package: the
// description setup.ini (CPackage::Load) and the status status.ini
// (CPackage::Load2), each read from a file as the setup reads it. An input
// with a zero byte gives the description before it and the status after it;
// otherwise both files hold the whole input. Nothing may crash or hang; a
// usable description holds only safe file names and a sound package key, an
// unusable one no files.
#include "core/modRegTools.h"
#include "setup/CPackage.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The setup's title names its messages; the rest of the setup's start stays out of the fuzzer.
QString modSetup::MessageTitle()
{
    return QStringLiteral("Tesmo Setup");
}

// A damaged status falls back to the files found in the program's folder:
// here neither the package nor the program was registered and paths hold no
// placeholders.
QString modInstall::AppPathRegistryKey(const CPackage&)
{
    return QStringLiteral("Software/Tesmo/Fuzz");
}

QString modInstall::PackageRegistryKey(const CPackage&)
{
    return QStringLiteral("Software/Tesmo/Fuzz/Package");
}

QString modInstall::UninstallRegistryKey(const CPackage&)
{
    return QStringLiteral("Software/Tesmo/Fuzz/Uninstall");
}

// The fuzzer makes no folders.
QStringList modTools::CreatePath(const QString&)
{
    return {};
}

QString modInstall::ExpandPathPlaceholders(const QString& path, const CPackage*)
{
    return path;
}

QString modRegTools::GetString(const QString&, const QString&, const QString& Default, registry::HKEY)
{
    return Default;
}

bool modRegTools::SaveString(const QString&, const QString&, const QString&, registry::HKEY)
{
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    const size_t descriptionSize = zero ? size_t(static_cast<const char*>(zero) - bytes) : size;
    const char* status = zero ? bytes + descriptionSize + 1 : bytes;
    const size_t statusSize = zero ? size - descriptionSize - 1 : size;

    CPackage package;
    package.PackagePath = fuzz::InputFolder().filePath(QStringLiteral("package"));
    const bool usable =
        package.Load(fuzz::WriteInputFile(QStringLiteral("package/setup.ini"), bytes, descriptionSize));
    if (usable == package.LoadFailed || (!usable && !package.Files.empty()))
        std::abort();
    if (usable) {
        if (!IsValidPackageKey(package.PackageKey()) || package.EXEFile.contains(u'/'))
            std::abort();
        for (const auto& file : package.Files) {
            if (file->Name.isEmpty() || file->Name.startsWith(u'/') || file->DestinationName.contains(u'/') ||
                file->DestinationName.contains(u'\\') || file->Register < 0 || file->Register > 4 ||
                QString(file->Name).replace(u'\\', u'/').split(u'/').contains(QStringLiteral("..")))
                std::abort();
        }
    }

    fuzz::WriteInputFile(QStringLiteral("package/status.ini"), status, statusSize);
    package.Load2();
    for (const auto& file : package.Files) {
        if (file->Installed < 0 || file->Installed > 2)
            std::abort();
    }
    return 0;
}
