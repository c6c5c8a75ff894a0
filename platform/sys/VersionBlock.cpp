/*
 * Turns version information into bytes, finds it again in arbitrary data, and compares file
 * versions. MakeVersion fills a VersionBlock and MakeVersionBlock serialises it; ReadVersionBlock
 * loads a file and hands its bytes to FindVersionBlock, which reverses that step. Both directions
 * walk FixedFileInfo as 13 consecutive words, so the order of its fields is the order in the file.
 */
#include "platform/sys/VersionBlock.h"

#include "platform/sys/SingleFiles.h"

#include <QtEndian>

namespace sys {

namespace {

// Kept as two halves, so the reader's own copy of the marker is never taken
// for a block.
QByteArray Marker()
{
    return QByteArray("TesmoVers") + QByteArray("ionBlk1");
}

uint32_t Word32(const char* p)
{
    return qFromLittleEndian<uint32_t>(p);
}

uint16_t Word16(const char* p)
{
    return qFromLittleEndian<uint16_t>(p);
}

// Translations a block may list; more are not read.
constexpr int MaxTranslations = 16;

} // namespace

bool FindVersionBlock(const QByteArray& data, VersionBlock* block)
{
    const QByteArray marker = Marker();
    for (qsizetype at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        // A block needs the 52 bytes of fixed information and at least one 4-byte pair. A later
        // marker would have even less room behind it, so the search ends here.
        if (data.size() - start < qsizetype(sizeof(FixedFileInfo)) + 4)
            return false;
        const char* p = data.constData() + start;
        // A marker without the signature behind it is a chance match; the search resumes one byte
        // after its start.
        if (Word32(p) != 0xFEEF04BDu)
            continue;
        VersionBlock found;
        uint32_t* words = &found.fixed.dwSignature;
        for (int i = 0; i < 13; ++i)
            words[i] = Word32(p + 4 * i);
        qsizetype q = start + qsizetype(sizeof(FixedFileInfo));
        // The list ends at the pair 0, 0, at the limit, or where fewer than 4 bytes are left, so a
        // block whose closing pair is cut off still counts as found.
        while (q + 4 <= data.size() && found.translations.size() < MaxTranslations) {
            const Translation t{Word16(data.constData() + q), Word16(data.constData() + q + 2)};
            q += 4;
            if (t.language == 0 && t.codePage == 0)
                break;
            found.translations.append(t);
        }
        // With a null block the call only tells whether there is one. On false the caller's block
        // stays as it was.
        if (block)
            *block = found;
        return true;
    }
    return false;
}

bool ReadVersionBlock(const QString& path, VersionBlock* block)
{
    QByteArray data;
    return ReadFileBytes(path, &data) && FindVersionBlock(data, block);
}

QByteArray MakeVersionBlock(const VersionBlock& block)
{
    QByteArray out = Marker();
    const uint32_t* words = &block.fixed.dwSignature;
    char buffer[4];
    for (int i = 0; i < 13; ++i) {
        qToLittleEndian(words[i], buffer);
        out.append(buffer, 4);
    }
    auto add16 = [&](uint16_t v) {
        qToLittleEndian(v, buffer);
        out.append(buffer, 2);
    };
    for (const Translation& t : block.translations) {
        add16(t.language);
        add16(t.codePage);
    }
    // The closing pair keeps FindVersionBlock from reading bytes that follow as translations. It
    // is written for an empty list too, so the shortest output is 16 + 52 + 4 = 72 bytes.
    add16(0);
    add16(0);
    return out;
}

VersionBlock MakeVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t language, uint16_t codePage,
                         uint32_t fileOS, uint32_t fileType)
{
    VersionBlock block;
    block.fixed.dwFileVersionMS = block.fixed.dwProductVersionMS = (uint32_t(a) << 16) | b;
    block.fixed.dwFileVersionLS = block.fixed.dwProductVersionLS = (uint32_t(c) << 16) | d;
    block.fixed.dwFileOS = fileOS;
    block.fixed.dwFileType = fileType;
    block.translations = {Translation{language, codePage}};
    return block;
}

void FileVersionParts(const FixedFileInfo& info, uint16_t parts[4])
{
    parts[0] = uint16_t(info.dwFileVersionMS >> 16);
    parts[1] = uint16_t(info.dwFileVersionMS & 0xFFFF);
    parts[2] = uint16_t(info.dwFileVersionLS >> 16);
    parts[3] = uint16_t(info.dwFileVersionLS & 0xFFFF);
}

int CompareFixedVersions(const FixedFileInfo& a, const FixedFileInfo& b)
{
    uint16_t pa[4], pb[4];
    FileVersionParts(a, pa);
    FileVersionParts(b, pb);
    for (int i = 0; i < 4; ++i) {
        if (pa[i] != pb[i])
            return pa[i] > pb[i] ? 1 : -1;
    }
    return 0;
}

QString LanguageName(uint16_t language)
{
    struct Name {
        uint16_t id;
        const char16_t* text;
    };
    static constexpr Name Names[] = {
        {0x0000, u"Sprachneutral"},
        {0x0407, u"Deutsch (Deutschland)"},
        {0x0807, u"Deutsch (Schweiz)"},
        {0x0C07, u"Deutsch (Österreich)"},
        {0x1007, u"Deutsch (Luxemburg)"},
        {0x1407, u"Deutsch (Liechtenstein)"},
        {0x0409, u"Englisch (USA)"},
        {0x0809, u"Englisch (Großbritannien)"},
        {0x040C, u"Französisch (Frankreich)"},
        {0x0410, u"Italienisch (Italien)"},
        {0x0413, u"Niederländisch (Niederlande)"},
        {0x040A, u"Spanisch (Spanien - traditionelle Sortierung)"},
        {0x0C0A, u"Spanisch (Spanien - moderne Sortierung)"},
        {0x0415, u"Polnisch"},
        {0x0416, u"Portugiesisch (Brasilien)"},
        {0x0816, u"Portugiesisch (Portugal)"},
        {0x0406, u"Dänisch"},
        {0x041D, u"Schwedisch"},
        {0x0414, u"Norwegisch (Bokmal)"},
        {0x040B, u"Finnisch"},
        {0x0405, u"Tschechisch"},
        {0x040E, u"Ungarisch"},
        {0x0419, u"Russisch"},
        {0x041F, u"Türkisch"},
        {0x0411, u"Japanisch"},
    };
    for (const Name& n : Names) {
        if (n.id == language)
            return QString::fromUtf16(n.text);
    }
    // toUpper also makes the prefix "0X", so its X is turned back; no hexadecimal digit is an X.
    // 0x080C, which is not in the table, gives "0x080C".
    return QStringLiteral("0x%1").arg(language, 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
}

} // namespace sys
