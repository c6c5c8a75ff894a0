#pragma once
// Version blocks: the version information our programs and data files carry.
// A block is the marker "TesmoVersionBlk1", the 13 little-endian 32-bit words
// of a fixed file information (signature 0xFEEF04BD first) and one or more
// (language, code page) pairs of 16-bit words, ending with the pair 0, 0.
// The build embeds one into each program; any file may carry one anywhere
// (a data file at its end). A file without a block has no version.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace sys {

struct FixedFileInfo {
    uint32_t dwSignature = 0xFEEF04BDu;
    uint32_t dwStrucVersion = 0x00010000u;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0x3F;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 1; // an application
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(FixedFileInfo) == 52);

struct Translation {
    uint16_t language = 0x0407; // German (Germany)
    uint16_t codePage = 1252;
};

struct VersionBlock {
    FixedFileInfo fixed;
    QList<Translation> translations;
};

// The block of the file; false when it has none or cannot be read.
bool ReadVersionBlock(const QString& path, VersionBlock* block);
// The same, found in bytes.
bool FindVersionBlock(const QByteArray& data, VersionBlock* block);

// The bytes of a block, as the build embeds it and tests append it.
QByteArray MakeVersionBlock(const VersionBlock& block);
// A block for the version a.b.c.d with one translation.
VersionBlock MakeVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t language = 0x0407,
                         uint16_t codePage = 1252, uint32_t fileOS = 0, uint32_t fileType = 1);

// The four parts of the file version, most significant first.
void FileVersionParts(const FixedFileInfo& info, uint16_t parts[4]);
// Compares the file versions part by part as whole numbers: 1 when a is
// newer, -1 when b is newer, 0 when equal.
int CompareFixedVersions(const FixedFileInfo& a, const FixedFileInfo& b);

// The German name of a language identifier ("Deutsch (Deutschland)"); the
// identifier in hexadecimal for an unknown one.
QString LanguageName(uint16_t language);

} // namespace sys
