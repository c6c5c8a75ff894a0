#pragma once
// What the album view page asks of the window it lies on: the window itself
// (the owner of the page's icon-bar timer), the open album's show mode and
// cover design, and the commands the page's clicks start. The editor's main
// window answers them.

#include <cstdint>

class CCover;

namespace forms {
class Form;
} // namespace forms

class AlbumViewHost {
public:
    virtual forms::Form& HostWindow() = 0;
    // The open album's show mode (1 album show, 2 two pages, 3 one page) and
    // its cover design, null while none is loaded.
    virtual int32_t AlbumShowMode() const = 0;
    virtual const CCover* AlbumCoverDesign() const = 0;
    // The album show or page view starts at the album's first or last photo.
    virtual void StartPresFirst() = 0;
    virtual void StartPresLast() = 0;
    // The album's show mode becomes NewMode; the pages showing it follow.
    virtual void ChangeShowMode(int32_t NewMode) = 0;
    // The cover's context menu at (X, Y) of the page.
    virtual void ShowCoverMenu(int32_t X, int32_t Y) = 0;

protected:
    ~AlbumViewHost() = default;
};
