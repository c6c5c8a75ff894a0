#pragma once
// A large surface made of bands of equal size, laid out in columns, that is
// kept as a plain bitmap file (24 bits a pixel, as SaveAsBmp writes it) and
// of which little is looked at at a time, as the thumbnail strip of an album.
//
// A band is read from the file only when a point of it is first read or
// drawn; the surface's room is taken a column of bands at a time, its memory
// used only where bands are read or drawn, so that growing in height copies
// nothing; and saving writes back into the file only the bands drawn into
// since it was read or written, as long as the file has the surface's size.
// The file stays a plain bitmap that every reader takes.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PictureParts.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

class BandedSurface {
public:
    // Bands of BandWidth x BandHeight pixels, at most BandsPerColumn of them
    // down a column.
    BandedSurface(int32_t BandWidth, int32_t BandHeight, int32_t BandsPerColumn);
    ~BandedSurface();
    BandedSurface(const BandedSurface&) = delete;
    BandedSurface& operator=(const BandedSurface&) = delete;

    // The surface's context: a reference for surfaces made to draw into it.
    // Its pixels are read through Read and drawn through Draw.
    HDC hDC() const { return dc_; }
    // The surface's pixels; a band's are there once Read or Draw (or
    // ReadAll) asked for a point of it.
    const QImage& Surface() const;

    // An empty surface of one white band, without a file.
    void Clear();
    // Sizes the surface to Width (whole columns) x Height (at most a column's
    // height); the bands there keep their pixels and new ones are white.
    // False, the surface unchanged, when the room cannot be had.
    bool Resize(int32_t Width, int32_t Height);
    // Takes the bitmap file at Path as the surface's content, to be read as
    // its bands are asked for; what the file does not reach is white. The
    // file's size, empty when it is no picture.
    QSize Open(const QString& Path);

    // The context to read the band of point (X, Y) from, its pixels read.
    HDC Read(int32_t X, int32_t Y);
    // The context to draw into the band of point (X, Y), its pixels read: the
    // band is written with the next Save.
    HDC Draw(int32_t X, int32_t Y);
    // Reads every band that is not there yet.
    void ReadAll();

    // Writes the surface to Path as a bitmap of 24 bits a pixel. Into the
    // file it was read from or last written to, with the surface's size, only
    // the bands drawn into are written; otherwise the whole file is replaced.
    bool Save(const QString& Path, QString* Error);

private:
    struct Room;
    enum class Band : uint8_t { Unread, Read, Drawn };

    // The band of (X, Y), or bands_.size() when there is none.
    size_t BandAt(int32_t X, int32_t Y) const;
    // Band Index made present.
    void Need(size_t Index);
    // Places the surface on room for Columns columns (the bands already there
    // moved over) and Height pixels; false when it cannot be had.
    bool Place(int32_t Columns, int32_t Height);
    // Writes the drawn bands into the file at Path; false when it is not laid
    // out as the surface or could not be written.
    bool WriteDrawnBands(const QString& Path);

    const int32_t bandWidth_, bandHeight_, bandsPerColumn_;
    std::shared_ptr<Room> room_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    int32_t columns_ = 0;
    std::vector<Band> bands_;            // bandsPerColumn_ for each column
    std::unique_ptr<PictureParts> file_; // where unread bands come from
    QString written_;                    // the file that holds every band not drawn, if any
    QSize writtenSize_;
};

} // namespace gdi
