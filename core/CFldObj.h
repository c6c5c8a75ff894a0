#pragma once
// A folder object: a decoration that stands at the end of a shelf, read from
// "FldObjs/<name>.kfd" in the program folder. Lines: display name, picture
// file (relative to FldObjs), space below, type; for type 1 (a picture frame)
// also the frame's top-left, top-right and bottom-left corner as "x,y" and the
// turn of landscape photos.

#include <QPoint>
#include <QString>
#include <cstdint>

class CFldObj {
public:
    QString FileName;       // after Load: the full path of the picture
    QString Name;           // the name given to Load
    QString Caption;        // display name
    int32_t OType = 0;      // 1 = picture frame with a photo
    int32_t SpaceBelow = 0; // pixels between the object and the shelf's base line
    int32_t PhotoType = 0;  // 1 turn landscape photos left, 2 right
    int32_t x1 = 0;         // the frame's corners in the left half of the picture
    int32_t y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t X3 = 0;
    int32_t Y3 = 0;
    QString PhotoFile;  // the photo in the frame, set by the library
    int32_t Width = 0;  // set by the drawing code: half the picture's width
    int32_t Height = 0; // set by the drawing code: the picture's height

    // Reads "<AppPath>FldObjs/<TheName>.kfd". Never reports an error: a missing
    // file or line, or a number that does not convert, leaves its field as it
    // was. Pixel numbers are kept within +-32767.
    void Load(const QString& TheName);

    // The corners onto which a photo of the given size is drawn: the frame's
    // corners, exchanged for a quarter turn when the photo is wider than high
    // and PhotoType is 1 (turned left) or 2 (turned right).
    void PhotoCorners(int32_t photoWidth, int32_t photoHeight, QPoint& topLeft, QPoint& topRight,
                      QPoint& bottomLeft) const;
};
