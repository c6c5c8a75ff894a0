#pragma once
// A cover design: a small text file Covers/<name>.kcv naming a picture of the
// Covers folder (or "*first", the album's first photo), the four border strips
// of that picture, the colour of the album's title and subtitle and how each
// edge and the middle are filled (stretched or tiled). Drawn into any
// rectangle with the nine-region border painter.

#include "platform/gdi/Picture.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CPhoto;

namespace forms {
class Label;
class PictureBox;
} // namespace forms

class CCover {
public:
    int32_t LeftBrd = 0;
    int32_t TopBrd = 0;
    int32_t RightBrd = 0;
    int32_t BottomBrd = 0;
    int32_t ForeColor = 0;
    int32_t LeftMode = 0;
    int32_t TopMode = 0;
    int32_t RightMode = 0;
    int32_t BottomMode = 0;
    int32_t CenterMode = 0;
    QString PicName;
    std::shared_ptr<gdi::Picture> Pic;
    QString Caption;

    // Reads design Name of the program folder's Covers folder; a design whose
    // picture cannot be loaded falls back once to "Default". Never fails.
    // "*first" takes FirstItem, the album's first item (none: "Default"),
    // its stored path completed by CompletePath (none: used as stored).
    // With Arrived, a first photo that takes a while to decode is read on a
    // worker: Pic stays empty until it arrives (or, when it cannot be read,
    // the design falls back to "Default"); then Arrived runs, unless this
    // cover is gone or loaded again by then.
    void Load(QString Name, const CPhoto* FirstItem = nullptr,
              const std::function<QString(const QString&)>& CompletePath = {},
              std::function<void()> Arrived = {});
    // The same from another folder (with a trailing "/"; empty reads
    // nothing), where the design's picture lies too.
    void LoadFrom(const QString& Folder, QString Name, const CPhoto* FirstItem,
                  const std::function<QString(const QString&)>& CompletePath,
                  std::function<void()> Arrived = {});
    // Paints the design into the rectangle of ObjDest; DoCls clears it first.
    void Draw(forms::PictureBox& ObjDest, int32_t xDest, int32_t yDest, int32_t WidthDest, int32_t HeightDest,
              bool DoCls) const;

    // Draws the design as a page of Width x Height pixels shows it in show
    // mode ShowMode and gives the rectangle inside the design's borders: over
    // the whole page, cleared first, in the album show (1); in the page views
    // in a page frame where the right-hand page of an open book (2) or the
    // one page (3) stands. A page of 100 pixels or less either way holds no
    // cover: nothing is drawn and the whole page is given.
    QRect DrawOnPage(forms::PictureBox& Page, int32_t ShowMode, int32_t Width, int32_t Height) const;

    // The Covers folder of the program folder, with a trailing "/".
    static QString CoversFolder();
    // True for "*first" (any case).
    bool IsFirstPhoto() const;
    // Whether the first photo is still being read on a worker.
    bool PictureComing() const { return reading_ != nullptr; }

private:
    // The first photo's read under way; letting it go drops the photo.
    std::shared_ptr<int> reading_;
};

// Gives a title label of the cover the album's font: its name, size and style
// bits (1 bold, 2 italic, 4 underline, 8 strikethrough); an empty name or a
// size or style below 0 takes the built-in value (Times New Roman,
// DefaultSize points, italic).
void ApplyCoverFont(forms::Label& Label, const QString& Name, int32_t Size, int32_t Style,
                    int32_t DefaultSize);
