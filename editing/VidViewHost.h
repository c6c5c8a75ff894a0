#pragma once
// What the video view asks of the window it lies on: the open album, whose
// marked item is the video shown and whose cut the view edits with undo, and
// the looks of the view's command bar. The editor's main window answers them.

#include <QString>
#include <memory>

class AlbumDocument;
class COffScreenDC;
class DesignObjectSrc;

class VidViewHost {
public:
    virtual AlbumDocument& Document() = 0;
    // Fades and moves are animated.
    virtual bool BarAnimationsOn() const = 0;
    // The design picture the bar's objects come from (null before the design
    // is read), and the design's object of that name.
    virtual const COffScreenDC* DesignPicture() const = 0;
    virtual std::shared_ptr<DesignObjectSrc> DesignObject(const QString& Name) const = 0;

protected:
    ~VidViewHost() = default;
};
