#pragma once
// A cover design: a small text file Covers/<name>.kcv naming a picture of the
// Covers folder (or "*first", the album's first photo), the four border strips
// of that picture, the colour of the album's title and subtitle and how each
// edge and the middle are filled (stretched or tiled). Drawn into any
// rectangle with the nine-region border painter.

#include "platform/gdi/Picture.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CPhoto;

namespace forms {
class PictureBox;
}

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
    void Load(QString Name, const CPhoto* FirstItem = nullptr,
              const std::function<QString(const QString&)>& CompletePath = {});
    // The same from another folder (with a trailing "/"; empty reads
    // nothing), where the design's picture lies too.
    void LoadFrom(const QString& Folder, QString Name, const CPhoto* FirstItem,
                  const std::function<QString(const QString&)>& CompletePath);
    // Paints the design into the rectangle of ObjDest; DoCls clears it first.
    void Draw(forms::PictureBox& ObjDest, int32_t xDest, int32_t yDest, int32_t WidthDest, int32_t HeightDest,
              bool DoCls) const;

    // The Covers folder of the program folder, with a trailing "/".
    static QString CoversFolder();
    // True for "*first" (any case).
    bool IsFirstPhoto() const;
};
