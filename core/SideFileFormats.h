#pragma once
// The small text files beside albums, shelves and designs, read from their
// lines: an album's view settings (<album>.kps), a shelf's album order
// (AlbOrder.lst) and folder object choice (FldObj.ini), and a cover design
// (Covers/<name>.kcv). Their content may come from anywhere and is trusted
// in nothing.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace sidefiles {

// The presentation mode (1 to 3) an album's view settings hold; 0 when they
// hold none that is valid.
int32_t ReadViewSettings(const QStringList& lines, const QLocale& locale);

// Puts a shelf's albums (names and paths, in the same order) into the order
// of the listed names: each listed album goes to the next place, names
// compared without surrounding blanks and without regard to case (a name
// that appears twice takes its entries in turn). True when the list should
// be written anew: it names an album that is not there or one twice, or
// leaves albums out.
bool OrderAlbums(const QStringList& lines, QStringList& names, QStringList& paths);

// The folder object a shelf shows and the photo in its frame.
struct FolderObjectChoice {
    QString object;
    QString photoFile;
};
FolderObjectChoice ReadFolderObjectChoice(const QByteArray& content);

// What a cover design's lines hold. A missing line or a number that is not
// one leaves its field as it is here; borders lie in 0 to 100000, the colour
// in 0 to &HFFFFFF, each fill mode is one digit.
struct CoverDesign {
    QString caption;
    QString picture;
    int32_t leftBorder = 0, topBorder = 0, rightBorder = 0, bottomBorder = 0;
    int32_t foreColor = 0xFFFFFF;
    int32_t leftMode = 0, topMode = 0, rightMode = 0, bottomMode = 0, centerMode = 0;
};
CoverDesign ReadCoverDesign(const QStringList& lines);

} // namespace sidefiles
