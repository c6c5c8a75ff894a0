/*
 * Shows a video with a slider and a command bar and edits the cut (start and end position) of the
 * album's marked item. LoadFile starts the player, and VidPlay_Prepared shows the result at once
 * or when the player reports back. From then on the player's notices move the slider, while slider
 * and bar events go back to the player. SliderUpdating tells the code's own slider changes from
 * the user's, so the two directions do not chase each other. The cut lives in the CPhoto, where 0
 * as its end means no end is set, and RefreshCut mirrors it as the slider's selection.
 */
#include "editing/QzVidView.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "editing/VidViewHost.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Convert.h"

#include <array>
#include <cmath>

namespace {

constexpr int32_t BarWidth = 267;
constexpr int32_t BarHeight = 48;
constexpr gdi::COLORREF White = 0xFFFFFF;

// One bar button: the name its picture is looked up by in the design, the action db_ItmClick
// receives, and its tooltip, which is read as UTF-8 because of the umlauts.
struct BarButton {
    const char* design;
    const char* action;
    const char* toolTip;
};

// Objects 2 to 7 of the bar.
const std::array<BarButton, 6> Buttons = {{
    {"VideoBack", "Back", "Zurück springen"},
    {"VideoFwd", "Fwd", "Vorwärts springen"},
    {"VideoSetStart", "SetStart", "Anfang des Ausschnitts setzen"},
    {"VideoSetEnd", "SetEnd", "Ende des Ausschnitts setzen"},
    {"VideoDelStart", "DelStart", "Anfang des Ausschnitts zurücksetzen"},
    {"VideoDelEnd", "DelEnd", "Ende des Ausschnitts zurücksetzen"},
}};

// Half of a whole number, the fraction dropped.
int32_t Half(int32_t x)
{
    return x / 2;
}

} // namespace

// Frame must be built first, as the other controls take it as their parent. The handlers are
// connected after the controls are set up, and the closing resize call makes the first layout.
QzVidView::QzVidView(forms::Container* Area, VidViewHost& Window)
    : Frame(Area), VidPlay(&Frame), Slide(&Frame), db(&Frame), imgNoFile(&Frame), window_(Window)
{
    Frame.SetAutoRedraw(true);
    Frame.SetBackColor(White);
    Slide.SetSelectRange(true);
    Slide.SetVisible(false);
    VidPlay.Face.SetVisible(false);
    db.hwnd().SetVisible(false);
    imgNoFile.SetAutoRedraw(true);
    imgNoFile.Move(0, 0, 96, 96);
    DrawNoFile();

    VidPlay.Init(int32_t(White));
    db.hwnd().Move(0, 0, BarWidth, BarHeight);
    db.DoAnimate = window_.BarAnimationsOn();
    InitBar();

    Frame.Resize = [this] { UserControl_Resize(); };
    db.ItmClick = [this](int32_t item, const QString& action) { db_ItmClick(item, action); };
    db.Resize = [this] { db.PosAndDraw(); };
    Slide.Change = [this] { Slide_Click(); };
    Slide.Scroll = [this] { Slide_Scroll(); };
    Slide.MouseDown = [this](int b, int s, float x, float y) { Slide_MouseDown(b, s, x, y); };
    Slide.MouseUp = [this](int b, int s, float x, float y) { Slide_MouseUp(b, s, x, y); };
    VidPlay.InitSize = [this] { Layout(); };
    VidPlay.PlayStateChanged = [this](bool now) { VidPlay_PlayStateChanged(now); };
    VidPlay.PositionChanged = [this] { VidPlay_PositionChanged(); };
    VidPlay.Prepared = [this] { VidPlay_Prepared(); };
    UserControl_Resize();
}

QzVidView::~QzVidView()
{
    // The handlers use this view's other controls, which are destroyed before the player, so they
    // are cut off before any member goes.
    VidPlay.InitSize = nullptr;
    VidPlay.PlayStateChanged = nullptr;
    VidPlay.PositionChanged = nullptr;
    VidPlay.Prepared = nullptr;
    Slide.Change = nullptr;
    Slide.Scroll = nullptr;
}

// The no-file tile: light grey with a darker edge and three centred lines.
void QzVidView::DrawNoFile()
{
    imgNoFile.SetBackColor(0xE6E6E6);
    imgNoFile.Line(0, 0, 95, 95, 0xA0A0A0, forms::PictureBox::Box);
    imgNoFile.SetFont(QStringLiteral("Tahoma"), 9, true);
    imgNoFile.ForeColor = 0x808080;
    const std::array<QString, 3> lines = {QStringLiteral("KEIN"), QStringLiteral("PHOTO"),
                                          QStringLiteral("GEWÄHLT")};
    const float lineHeight = imgNoFile.TextHeight(lines[0]);
    for (size_t i = 0; i < lines.size(); ++i) {
        imgNoFile.CurrentX = (96 - imgNoFile.TextWidth(lines[i])) / 2;
        // Centres the block of three lines: with a line height of 14 it starts at (96 - 42) / 2 =
        // 27, and the lines stand at 27, 41 and 55.
        imgNoFile.CurrentY = (96 - 3 * lineHeight) / 2 + float(i) * lineHeight;
        imgNoFile.Print(lines[i], false);
    }
}

int32_t QzVidView::ControlsLeft()
{
    return db.hwnd().Left();
}

int32_t QzVidView::ControlsTop()
{
    return db.hwnd().Top();
}

void QzVidView::InitBar()
{
    db.InitObjects(7, false);
    const COffScreenDC* design = window_.DesignPicture();
    db.SrcDC = design ? design->hdc() : nullptr;
    db.Background = window_.DesignObject(QStringLiteral("VideoBG"));
    UpdatePlayButton();
    for (size_t i = 0; i < Buttons.size(); ++i) {
        // Object 1 is the play/stop button that UpdatePlayButton fills, so table entry 0 becomes
        // object 2 and entry 5 object 7.
        const int32_t obj = int32_t(i) + 2;
        db.SetObjSrc(obj, window_.DesignObject(QString::fromLatin1(Buttons[i].design)));
        db.SetObjAction(obj, QString::fromLatin1(Buttons[i].action));
        db.SetObjToolTip(obj, QString::fromUtf8(Buttons[i].toolTip));
    }
    db.PosAndDraw();
}

// Gives object 1 the picture, action and tooltip for the player's present state. It draws nothing
// itself; the caller draws the bar or the button afterwards.
void QzVidView::UpdatePlayButton()
{
    const bool playing = VidPlay.AmPlaying();
    db.SetObjSrc(1,
                 window_.DesignObject(playing ? QStringLiteral("VideoStop") : QStringLiteral("VideoPlay")));
    db.SetObjAction(1, playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
    db.SetObjToolTip(1, playing ? QStringLiteral("Anhalten") : QStringLiteral("Abspielen"));
}

void QzVidView::Layout()
{
    const int32_t W = Frame.ScaleWidth();
    const int32_t H = Frame.ScaleHeight();
    int32_t w = 0;
    int32_t h = 0;
    VidPlay.GetOptimalSize(W - 20, H - 70, 100, w, h);
    VidPlay.Face.Move(Half(W) - Half(w), Half(H) - Half(h) - 50, w, h);
    if (W != w || H != h)
        VidPlay.Resized();
    // The controls are placed as if the video were at least a quarter of the frame high, so a very
    // flat video does not pull them up. The picture itself keeps its own height.
    if (h < Half(Half(H)))
        h = Half(Half(H));
    // The lower edge of the picture. With H = 400 and h = 300 the picture spans 0 to 300, the
    // slider starts at 310, and the bar's lower edge is at 400.
    const int32_t y0 = Half(H) - 50 + Half(h);
    db.hwnd().Move(Half(W) - Half(db.hwnd().Width()), y0 + 100 - db.hwnd().Height());
    Slide.Move(VidPlay.Face.Left(), y0 + 10, VidPlay.Face.Width(), Slide.Height());
}

void QzVidView::UserControl_Resize()
{
    Layout();
    imgNoFile.Move(Half(Frame.ScaleWidth()) - Half(imgNoFile.Width()),
                   Half(Frame.ScaleHeight()) - Half(imgNoFile.Height()));
}

void QzVidView::LoadFile(const QString& FileName)
{
    imgNoFile.SetVisible(false);
    const CPhoto* item = MarkedPhoto();
    // The video opens while the window goes on, and shows once its still is there.
    if (VidPlay.BeginLoadFile(FileName, item ? item->VideoCutStart : 0) != 0) {
        Clear();
        return;
    }
    // While the player is still busy, its Prepared callback finishes the job; otherwise nothing is
    // left to wait for and the view is shown right here.
    if (VidPlay.Opening() || VidPlay.Preparing())
        forms::Screen.SetMousePointer(forms::vbHourglass);
    else
        VidPlay_Prepared();
}

void QzVidView::VidPlay_Prepared()
{
    forms::Screen.SetMousePointer(forms::vbDefault);
    if (VidPlay.Loaded()) {
        VidPlay.Redraw(true);
        VidPlay.Face.SetVisible(true);
        db.hwnd().SetVisible(true);
        // Setting range and value can raise the slider's Change, which would set the player's
        // position; the flag keeps Slide_Click and Slide_Scroll quiet until the slider is ready.
        SliderUpdating = true;
        Slide.SetVisible(false);
        Slide.SetMin(0);
        // Positions count from 0, so a length of 250 gives a maximum of 249, and a large step and
        // tick distance of ceil(24.9) = 25.
        Slide.SetMax(VidPlay.Length() - 1);
        Slide.SetSmallChange(1);
        Slide.SetLargeChange(int32_t(std::ceil(Slide.Max() / 10.0)));
        Slide.SetTickFrequency(Slide.LargeChange());
        Slide.SetValue(VidPlay.Position());
        RefreshCut();
        Slide.SetVisible(true);
        SliderUpdating = false;
        forms::Raise(Shown);
    } else {
        Clear();
    }
}

void QzVidView::Clear()
{
    // Asked before the player is cleared: only a load still under way has left the hourglass on.
    if (VidPlay.Opening() || VidPlay.Preparing())
        forms::Screen.SetMousePointer(forms::vbDefault);
    Slide.SetVisible(false);
    VidPlay.Face.SetVisible(false);
    VidPlay.Clear();
    imgNoFile.SetVisible(true);
    db.hwnd().SetVisible(false);
}

void QzVidView::LoadToOSDC(COffScreenDC& OSDC)
{
    // OSDC is sized to the screenshot first; without a screenshot the method returns with nothing
    // copied into it.
    OSDC.Create(Frame.hDC(), VidPlay.ScreenshotWidth, VidPlay.ScreenshotHeight);
    if (OSDC.Invalid() || !VidPlay.ScreenshotDC())
        return;
    gdi::BitBlt(OSDC.hdc(), 0, 0, VidPlay.ScreenshotWidth, VidPlay.ScreenshotHeight, VidPlay.ScreenshotDC(),
                0, 0, gdi::SRCCOPY);
}

void QzVidView::RefreshCut()
{
    const CPhoto* item = MarkedPhoto();
    if (!item)
        return;
    Slide.SetSelStart(item->VideoCutStart);
    // An end below 1 selects up to the slider's maximum. With start 40 and maximum 249 the length
    // is 209; with end 100 it is 60.
    if (item->VideoCutEnd < 1)
        Slide.SetSelLength(Slide.Max() - Slide.SelStart());
    else
        Slide.SetSelLength(item->VideoCutEnd - Slide.SelStart());
}

void QzVidView::db_ItmClick(int32_t, const QString& Action)
{
    // Compared in lower case, so the table's "SetStart" arrives here as "setstart".
    const QString key = Action.trimmed().toLower();
    if (key == u"play")
        VidPlay.Play();
    else if (key == u"stop")
        VidPlay.DoStop();
    else if (key == u"setstart")
        SetCutStart();
    else if (key == u"setend")
        SetCutEnd();
    else if (key == u"delstart")
        ClearCutStart();
    else if (key == u"delend")
        ClearCutEnd();
    else if (key == u"back")
        BackToCut();
    else if (key == u"fwd")
        ForwardToCut();
}

// Looked up anew on each call, since the marked item can change; the pointer is only borrowed from
// the album.
CPhoto* QzVidView::MarkedPhoto() const
{
    AlbumDocument& album = window_.Document();
    return album.PhotoAt(album.Album_MarkedPhoto).get();
}

void QzVidView::Record(const char* Field)
{
    AlbumDocument& album = window_.Document();
    album.AddUndoProp(album.Album_MarkedPhoto, QString::fromLatin1(Field), true, true, false);
}

void QzVidView::RecordAlong(const char* Field)
{
    AlbumDocument& album = window_.Document();
    album.AddUndoProp(album.Album_MarkedPhoto, QString::fromLatin1(Field), false, false, true);
}

void QzVidView::SetCutStart()
{
    CPhoto* item = MarkedPhoto();
    if (!item)
        return;
    // The undo step takes the field's present value, so it must be recorded before the assignment.
    Record("VideoCutStart");
    item->VideoCutStart = VidPlay.Position();
    // The end must lie after the start. Setting the start to 120 with an end of 100 drops the end
    // to 0, within the same undo step.
    if (item->VideoCutEnd != 0 && item->VideoCutEnd <= item->VideoCutStart) {
        RecordAlong("VideoCutEnd");
        item->VideoCutEnd = 0;
    }
    window_.Document().Album_Changed = true;
    forms::Raise(StartChanged);
    RefreshCut();
}

void QzVidView::SetCutEnd()
{
    CPhoto* item = MarkedPhoto();
    if (!item)
        return;
    // Stopped first, so that the position compared and the position stored are the same.
    VidPlay.DoStop();
    Record("VideoCutEnd");
    // An end on the last position cuts nothing off and is stored as 0: with length 250, position
    // 249 gives 0.
    item->VideoCutEnd = VidPlay.Position() >= VidPlay.Length() - 1 ? 0 : VidPlay.Position();
    // Here the new end wins, and a start at or behind it falls back to 0; only then has the start
    // changed and StartChanged is raised.
    if (item->VideoCutEnd != 0 && item->VideoCutEnd <= item->VideoCutStart) {
        RecordAlong("VideoCutStart");
        item->VideoCutStart = 0;
        forms::Raise(StartChanged);
    }
    window_.Document().Album_Changed = true;
    RefreshCut();
}

void QzVidView::ClearCutStart()
{
    CPhoto* item = MarkedPhoto();
    if (!item)
        return;
    Record("VideoCutStart");
    item->VideoCutStart = 0;
    forms::Raise(StartChanged);
    window_.Document().Album_Changed = true;
    RefreshCut();
}

void QzVidView::ClearCutEnd()
{
    CPhoto* item = MarkedPhoto();
    if (!item)
        return;
    Record("VideoCutEnd");
    item->VideoCutEnd = 0;
    window_.Document().Album_Changed = true;
    RefreshCut();
}

// Steps back through end, start and beginning. With a cut of 40 to 100, position 150 goes to 100,
// then to 40, then to 0.
void QzVidView::BackToCut()
{
    if (!VidPlay.Loaded())
        return;
    const CPhoto* item = MarkedPhoto();
    const int32_t start = item ? item->VideoCutStart : 0;
    const int32_t end = item ? item->VideoCutEnd : 0;
    const int32_t p = VidPlay.Position();
    if (end > 0 && p > end)
        VidPlay.SetPosition(end);
    else if (p > start)
        VidPlay.SetPosition(start);
    else
        VidPlay.SetPosition(0);
}

// The counterpart of BackToCut: with a cut of 40 to 100, position 10 goes to 40, then to 100, then
// to the last position, where playback is stopped first.
void QzVidView::ForwardToCut()
{
    if (!VidPlay.Loaded())
        return;
    const CPhoto* item = MarkedPhoto();
    const int32_t start = item ? item->VideoCutStart : 0;
    const int32_t end = item ? item->VideoCutEnd : 0;
    const int32_t p = VidPlay.Position();
    if (p < start) {
        VidPlay.SetPosition(start);
    } else if (end > 0 && p < end) {
        VidPlay.SetPosition(end);
    } else {
        VidPlay.DoStop(true);
        VidPlay.SetPosition(VidPlay.Length() - 1);
    }
}

void QzVidView::Slide_Click()
{
    if (!SliderUpdating)
        VidPlay.SetPosition(Slide.Value());
}

void QzVidView::Slide_Scroll()
{
    // During playback a drag does not move the video; the position is set once the slider raises
    // Change.
    if (!SliderUpdating && !VidPlay.AmPlaying())
        VidPlay.SetPosition(Slide.Value());
}

void QzVidView::Slide_MouseDown(int Button, int, float, float)
{
    if (Button == forms::vbLeftButton)
        SliderHeld = true;
}

void QzVidView::Slide_MouseUp(int Button, int, float, float)
{
    if (Button == forms::vbLeftButton)
        SliderHeld = false;
}

void QzVidView::VidPlay_PlayStateChanged(bool)
{
    UpdatePlayButton();
    db.AniDrawObj(1, 0);
}

void QzVidView::VidPlay_PositionChanged()
{
    const int32_t pos = VidPlay.Position();
    // While the user holds the thumb, playback must not pull it away.
    if (!SliderHeld) {
        SliderUpdating = true;
        if (pos != Slide.Value())
            Slide.SetValue(pos);
        SliderUpdating = false;
    }
    // Nothing new since the last notice. This also lets playback that was resumed on a cut edge
    // run on instead of stopping there again.
    if (pos == LastPos && VidPlay.AmPlaying() == LastPlaying)
        return;
    // Playback halts on reaching either edge of the cut; an edge of 0 does not count. LastPlaying
    // must be true as well, so starting to play while standing on an edge does not stop at once.
    if (VidPlay.AmPlaying() && VidPlay.Loaded() && LastPlaying) {
        const CPhoto* item = MarkedPhoto();
        if (item && ((item->VideoCutStart >= 1 && pos == item->VideoCutStart) ||
                     (item->VideoCutEnd >= 1 && pos == item->VideoCutEnd))) {
            LastPos = pos;
            VidPlay.DoStop();
            return;
        }
    }
    LastPos = pos;
    LastPlaying = VidPlay.AmPlaying();
}
