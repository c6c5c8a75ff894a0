#pragma once
// A help bubble: a small skinned window with a bold title and a text whose
// arrow points at a spot of its host window. It appears through a circular
// reveal from the arrow tip, never takes the keyboard, and closes on a key or
// a click in the program, or when a window of the program that is no bubble
// becomes active.

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "shell/modKorviHelp.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class COffScreenDC;

class frmBubble : public forms::Form {
public:
    frmBubble();
    ~frmBubble() override;

    // Every bubble is this wide.
    static constexpr int32_t FixedWidth = 250;

    // A new bubble window, not yet shown; it unloads itself and is freed
    // after it closed.
    static frmBubble& Create();
    // How many bubbles Init was called for, and how many of them reached
    // the screen, since the program started.
    static int MadeCount();
    static int ShownCount();

    // Places, draws, reveals and shows the bubble. OnForm is the host (may be
    // null: XPos, YPos are then screen pixels, else pixels of the host's
    // inner area, wherever the window manager's frame put it), Align the side of the point
    // the bubble lies on (1 below, 2 left, 3 above, 4 right), ArrowPos where
    // the arrow sits on its edge (0 middle, 1 near the start, else near the
    // far end). It keeps clear of the bubbles already open. Returns once the
    // bubble is on screen: true when it was shown (also when the user closed
    // it meanwhile).
    bool Init(forms::Form* OnForm, int32_t Align, int32_t XPos, int32_t YPos, const QString& Title,
              const QString& Text, int32_t ArrowPos);
    // The bubbles of one screen on the host, placed together (Arrange) before
    // the first of them comes up, then shown one after the other as Init
    // shows one.
    static void ShowTogether(forms::Form* OnForm, const std::vector<modKorvi::HelpBubble>& Bubbles);

    // Geometry of a bubble of W x H pixels whose arrow touches (XPos, YPos)
    // of a host area of AreaWidth x AreaHeight: its top-left corner and the
    // arrow's position along its edge, all relative to the host, and the
    // side of the point it lies on (as Align).
    struct Placement {
        int32_t BX = 0;
        int32_t BY = 0;
        int32_t A = 0;
        int32_t Align = 0;
        // The point the arrow touches (relative to the host).
        int32_t X = 0;
        int32_t Y = 0;
    };
    static Placement Place(int32_t Align, int32_t XPos, int32_t YPos, int32_t ArrowPos, int32_t W, int32_t H,
                           int32_t AreaWidth, int32_t AreaHeight);
    // Where a bubble's window may lie, relative to the host area `Area` (on
    // the screen): as far beyond the area as Place lets it, and whole on
    // the screen `Screen` (an empty one: anywhere), where a window manager
    // keeps a window asked for beyond its edges as it likes (in its corner,
    // far from what the bubble explains).
    static QRect Room(const QRect& Area, const QRect& Screen);
    // The bubble moved into the room as little as it can; along its edge
    // the arrow follows the point.
    static Placement Within(const Placement& Wanted, int32_t Align, int32_t XPos, int32_t YPos, int32_t W,
                            int32_t H, const QRect& Room);
    // One bubble of a set placed together: the point its arrow touches, the
    // side of it asked for (as Align), where the arrow sits on its edge (as
    // ArrowPos) and its size; and what it explains, where it lies (empty:
    // the point alone), with the Inset of PointOn.
    struct Request {
        int32_t Align = 1;
        int32_t XPos = 0;
        int32_t YPos = 0;
        int32_t ArrowPos = 0;
        int32_t W = FixedWidth;
        int32_t H = 0;
        QRect Target;
        int32_t Inset = 0;
    };
    // Where the arrow of a bubble on side Align (as Align) of Target
    // touches it: the middle of its lower part for a bubble below it, of
    // its left part for one left of it, of its upper part for one above
    // it, of its right part for one right of it, Inset pixels inside that
    // edge.
    static QPoint PointOn(const QRect& Target, int32_t Align, int32_t Inset);
    // Where bubbles shown together go, relative to a host area of AreaWidth
    // x AreaHeight, within the room: none overlaps another or the rectangles
    // Taken (bubbles already open, relative to the host as well), and each
    // has its arrow on its point: where it was asked for, else slid along its
    // edge, else turned to another side of the point (of its target, where it
    // has one: the arrow then touches that side's place on it), the set as a whole
    // moved as little as it can (one bubble gives way to another where that
    // lets both point at their places). Only a bubble that finds no such
    // place stands off its point, the arrow towards it; one that finds no
    // free place at all stays where it was asked for.
    static std::vector<Placement> Arrange(const std::vector<Request>& Bubbles, int32_t AreaWidth,
                                          int32_t AreaHeight, const QRect& Room,
                                          const std::vector<QRect>& Taken);
    // The window's final shape: the body and the arrow quad of the side.
    static gdi::RegionPtr Shape(int32_t Align, int32_t A, int32_t W, int32_t H);

    // The first of Init's steps: the bubble loaded on its host and sized for
    // its texts (BubbleHeight), not placed or shown yet.
    void Prepare(forms::Form* OnForm, const QString& Title, const QString& Text);
    // Geometry of this bubble: its size from Prepare on.
    int32_t BubbleWidth() const { return W; }
    int32_t BubbleHeight() const { return H; }
    forms::Form* Host() const { return host_.Get(); }
    // The window's shape after the reveal (null before).
    gdi::HRGN BubbleShape() const { return shape_.get(); }

    forms::Label lblTitle{this};
    forms::Label lblText{this};
    forms::Timer tmrHide{this, 1, false};

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void tmrHide_Timer();

private:
    // The rest of Init's steps: the host area the bubble is placed in (on
    // the screen) and the bubbles open there; the bubble put where it was
    // placed, drawn, revealed and shown.
    QRect Area() const;
    // Its host was unloaded or destroyed since the bubble was made for it (a
    // host never loaded, as in a drawing of a window, counts as there while
    // it lives).
    bool HostGone() const;
    std::vector<QRect> OpenElsewhere(const QRect& Area) const;
    bool Reveal(const Placement& p);
    void DrawBubbleShape(COffScreenDC& Surface, int32_t Align, int32_t A);
    void CloseByUser();
    void OtherPress(forms::Form* Target);
    // Moves the bubble with its host's inner area, where the window manager
    // moved or re-framed the host after the bubble was placed.
    void FollowHost();

    forms::FormRef host_;
    bool hostWasLoaded_ = false; // when the bubble was made for it
    const forms::Form* activeAtShow_ = nullptr; // the window that had the keyboard when it came up
    // Where it was placed: its corner relative to the host's inner area, the
    // area's corner on the screen then, and where Qt had heard it was.
    QPoint offset_;
    QPoint hostAt_;
    QPoint hostHeardAt_;
    bool following_ = false; // while it is moved after its host
    int32_t W = FixedWidth;
    int32_t H = 0;
    gdi::RegionPtr shape_;
    std::unique_ptr<forms::PressWatch> pressWatch_; // while it is shown
};
