#include "shell/frmBubble.h"

#include "core/modKorviGlobals.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modMixBlt.h"
#include "gfx/modStretchBrd.h"
#include "platform/forms/Application.h"
#include "platform/forms/OnScreen.h"
#include "platform/forms/Overlay.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "shell/modFadeInCircularly.h"
#include "shell/modKorviHelp.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Skin layout of bubble.kxg.
constexpr int32_t BodySize = 108;
constexpr int32_t BodyMaskX = 108;
constexpr int32_t CornerLeft = 26;
constexpr int32_t CornerTop = 25;
constexpr int32_t CornerRight = 21;
constexpr int32_t CornerBottom = 21;
constexpr int32_t SkinWidth = 238;
constexpr int32_t SkinHeight = 108;

// Geometry of a bubble.
constexpr int32_t BubbleW = frmBubble::FixedWidth;
constexpr int32_t LabelLeft = 24;
constexpr int32_t LabelTop = 24;
constexpr int32_t LabelWidth = BubbleW - 24 - 30;
constexpr int32_t LabelGap = 6;
constexpr int32_t BottomMargin = 30;

// Every bubble made; closed ones are let go of when the next one is made.
std::vector<std::unique_ptr<frmBubble>>& Bubbles()
{
    static auto* bubbles = new std::vector<std::unique_ptr<frmBubble>>;
    return *bubbles;
}

bool IsLoadedForm(const forms::Form* form)
{
    if (!form)
        return false;
    const auto loaded = forms::LoadedForms();
    return std::find(loaded.begin(), loaded.end(), form) != loaded.end();
}

// Where the arrow sits along the bubble's edge: across from the point, but
// never in the bubble's rounded ends.
int32_t ArrowAlongEdge(int32_t Align, int32_t XPos, int32_t YPos, int32_t BX, int32_t BY, int32_t W, int32_t H)
{
    if (Align == 1 || Align == 3)
        return std::min(std::max(XPos - BX, 26), W - 30);
    return std::min(std::max(YPos - BY, 26), H - 32);
}

int madeCount = 0;
int shownCount = 0;

} // namespace

int frmBubble::MadeCount()
{
    return madeCount;
}

int frmBubble::ShownCount()
{
    return shownCount;
}

frmBubble::frmBubble()
{
    SetBorderStyle(forms::vbBSNone);
    // A hint beside the work: the keyboard stays where the user has it.
    SetShowWithoutActivation(true);
    KeyPreview = true;
    lblTitle.SetFont(QStringLiteral("MS Sans Serif"), 8.25f, true);
    lblText.SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    for (forms::Label* label : {&lblTitle, &lblText}) {
        label->SetBackStyle(forms::vbTransparent);
        label->SetForeColor(gdi::RGB(0, 0, 0));
        label->SetWordWrap(true);
        label->SetAutoSize(true);
        label->MouseDown = [this](int, int, float, float) { CloseByUser(); };
    }
    tmrHide.OnTimer = [this] { tmrHide_Timer(); };
}

frmBubble::~frmBubble() = default;

frmBubble& frmBubble::Create()
{
    auto& bubbles = Bubbles();
    // A bubble that came up and closed before the window system's hand-over
    // of the focus to it was handled is still held by that hand-over, where
    // the next window's activation makes bubbles of its own.
    std::vector<std::unique_ptr<forms::Form>> closed;
    for (auto it = bubbles.begin(); it != bubbles.end();) {
        if ((*it)->WasUnloaded() && (*it)->busy_ == 0) {
            closed.push_back(std::move(*it));
            it = bubbles.erase(it);
        } else {
            ++it;
        }
    }
    forms::DestroyAfterTheEventsAtHand(std::move(closed));
    bubbles.push_back(std::make_unique<frmBubble>());
    return *bubbles.back();
}

void frmBubble::Form_Load()
{
    ++modKorvi::OpenBubbleCount;
    lblText.SetFontName(QStringLiteral("Tahoma"));
    if (lblText.FontName().toLower() != QLatin1String("tahoma"))
        lblText.SetFontName(QStringLiteral("MS Sans Serif"));
    else
        lblTitle.SetFontName(QStringLiteral("Tahoma"));
}

frmBubble::Placement frmBubble::Place(int32_t Align, int32_t XPos, int32_t YPos, int32_t ArrowPos, int32_t W,
                                      int32_t H, int32_t AreaWidth, int32_t AreaHeight)
{
    Placement p;
    p.Align = Align;
    if (Align == 1 || Align == 3) {
        p.BX = ArrowPos == 0 ? XPos - W / 2 : ArrowPos == 1 ? XPos - 26 : XPos - (W - 30);
        p.BY = Align == 1 ? YPos : YPos - H;
        p.BX = std::max(p.BX, -12);
        if (p.BX + W > AreaWidth + 12)
            p.BX = AreaWidth + 12 - W;
    } else {
        p.BY = ArrowPos == 0 ? YPos - H / 2 : ArrowPos == 1 ? YPos - 26 : YPos - (H - 32);
        p.BX = Align == 4 ? XPos : XPos - W;
        p.BY = std::max(p.BY, -13);
        if (p.BY + H > AreaHeight + 13)
            p.BY = AreaHeight + 13 - H;
    }
    p.A = ArrowAlongEdge(Align, XPos, YPos, p.BX, p.BY, W, H);
    p.X = XPos;
    p.Y = YPos;
    return p;
}

QPoint frmBubble::PointOn(const QRect& Target, int32_t Align, int32_t Inset)
{
    const int32_t cx = Target.left() + Target.width() / 2, cy = Target.top() + Target.height() / 2;
    switch (Align) {
    case 1:
        return QPoint(cx, Target.top() + Target.height() - Inset);
    case 2:
        return QPoint(Target.left() + Inset, cy);
    case 3:
        return QPoint(cx, Target.top() + Inset);
    default:
        return QPoint(Target.left() + Target.width() - Inset, cy);
    }
}

QRect frmBubble::Room(const QRect& Area, const QRect& Screen)
{
    const QRect beyond(-12, -13, Area.width() + 24, Area.height() + 26);
    // An area on another screen keeps the margin alone.
    if (!Screen.intersects(Area))
        return beyond;
    return beyond.intersected(Screen.translated(-Area.topLeft()));
}

namespace {

// The coordinate of a side W long that lies within [from, to], as near to
// `wanted` as it can (at `from` when the side is longer).
int32_t Inside(int32_t wanted, int32_t W, int32_t from, int32_t to)
{
    return std::max(std::min(wanted, to - W), from);
}

} // namespace

frmBubble::Placement frmBubble::Within(const Placement& Wanted, int32_t Align, int32_t XPos, int32_t YPos,
                                       int32_t W, int32_t H, const QRect& Room)
{
    Placement p = Wanted;
    p.BX = Inside(p.BX, W, Room.left(), Room.left() + Room.width());
    p.BY = Inside(p.BY, H, Room.top(), Room.top() + Room.height());
    p.A = ArrowAlongEdge(Align, XPos, YPos, p.BX, p.BY, W, H);
    p.X = XPos;
    p.Y = YPos;
    return p;
}

namespace {

// The room along one edge of a bubble whose arrow touches the point from the
// side `Align`: where the bubble stands across the edge (fixed by the side),
// and between which corners it may slide along it while its arrow still
// reaches the point and it stays in the room. None when the side leaves the
// room.
struct Side {
    bool usable = false;
    int32_t across = 0;   // BY of sides 1 and 3, BX of sides 2 and 4
    int32_t from = 0;     // the least BX (1, 3) or BY (2, 4)
    int32_t to = 0;       // the greatest
};

Side SideOf(int32_t Align, int32_t XPos, int32_t YPos, int32_t W, int32_t H, const QRect& Room)
{
    const bool alongX = Align == 1 || Align == 3;
    const int32_t point = alongX ? XPos : YPos;
    const int32_t length = alongX ? W : H;
    const int32_t depth = alongX ? H : W;
    const int32_t roomFrom = alongX ? Room.left() : Room.top();
    const int32_t roomLength = alongX ? Room.width() : Room.height();
    const int32_t crossFrom = alongX ? Room.top() : Room.left();
    const int32_t crossLength = alongX ? Room.height() : Room.width();
    Side side;
    side.across = Align == 1 ? YPos : Align == 3 ? YPos - H : Align == 4 ? XPos : XPos - W;
    side.from = std::max(point - (length - (alongX ? 30 : 32)), roomFrom);
    side.to = std::min(point - 26, roomFrom + roomLength - length);
    side.usable = side.from <= side.to && side.across >= crossFrom && side.across + depth <= crossFrom + crossLength;
    return side;
}

} // namespace

namespace {

bool Overlaps(const QRect& r, const std::vector<QRect>& Others)
{
    return std::any_of(Others.begin(), Others.end(), [&](const QRect& t) { return t.intersects(r); });
}

// A place a bubble of a set may take, and what taking it costs.
struct Choice {
    frmBubble::Placement p;
    int64_t cost = 0;
};

// A place with the arrow on the point costs how far the bubble moves from
// where it was asked for, a turn to another side more than any slide; one
// off the point more than any turn; one over another bubble more still.
constexpr int64_t TurnCost = 10000;
constexpr int64_t OffPointCost = 1000000;
constexpr int64_t OverlapCost = 100000000;

// The places of one bubble clear of the rectangles Obstacles, cheapest
// first. Each edge of the bubble may abut an edge of a rectangle in Near
// (the obstacles and where the set's other bubbles were asked for).
std::vector<Choice> ChoicesOf(const frmBubble::Request& b, const frmBubble::Placement& Wanted,
                              const QRect& Room, const std::vector<QRect>& Obstacles,
                              const std::vector<QRect>& Near)
{
    const int32_t W = b.W, H = b.H;
    std::vector<Choice> choices;
    const auto consider = [&](int32_t align, QPoint point, int32_t x, int32_t y, int64_t cost) {
        if (Overlaps(QRect(x, y, W, H), Obstacles))
            return;
        frmBubble::Placement p;
        p.BX = x;
        p.BY = y;
        p.Align = align;
        p.X = point.x();
        p.Y = point.y();
        choices.push_back({p, cost + std::abs(x - Wanted.BX) + std::abs(y - Wanted.BY)});
    };
    // With the arrow on the point: on the side asked for, else turned to
    // the opposite one, else to one of the other two.
    const int32_t Align = b.Align;
    for (const int32_t align : {Align, Align == 1 ? 3 : Align == 3 ? 1 : Align == 2 ? 4 : 2,
                                Align == 1 || Align == 3 ? 2 : 1, Align == 1 || Align == 3 ? 4 : 3}) {
        // Turned to another side of its target, the arrow touches that side of it.
        const QPoint point = b.Target.isEmpty() || align == Align
                                 ? QPoint(b.XPos, b.YPos)
                                 : frmBubble::PointOn(b.Target, align, b.Inset);
        const Side side = SideOf(align, point.x(), point.y(), W, H, Room);
        if (!side.usable)
            continue;
        const bool alongX = align == 1 || align == 3;
        // Where it would stand on this side untouched by the others: across
        // from the point as far as the room lets it.
        const int32_t home = std::clamp(align == Align ? (alongX ? Wanted.BX : Wanted.BY)
                                                       : (alongX ? point.x() - W / 2 : point.y() - H / 2),
                                        side.from, side.to);
        std::vector<int32_t> stops{home, side.from, side.to};
        for (const QRect& t : Near)
            stops.insert(stops.end(), alongX ? std::initializer_list<int32_t>{t.left() - W, t.right() + 1}
                                             : std::initializer_list<int32_t>{t.top() - H, t.bottom() + 1});
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        for (int32_t along : stops) {
            if (along < side.from || along > side.to)
                continue;
            consider(align, point, alongX ? along : side.across, alongX ? side.across : along,
                     align == Align ? 0 : TurnCost);
        }
    }
    // Off the point, in the room, each edge abutting an edge of a rectangle
    // in the way, the arrow towards the point, least of all over the side
    // where the point lies, which it would cover.
    std::vector<int32_t> xs{Wanted.BX}, ys{Wanted.BY};
    for (const QRect& t : Near) {
        xs.insert(xs.end(), {t.left() - W, t.right() + 1});
        ys.insert(ys.end(), {t.top() - H, t.bottom() + 1});
    }
    for (int32_t x : xs) {
        x = Inside(x, W, Room.left(), Room.left() + Room.width());
        for (int32_t y : ys) {
            y = Inside(y, H, Room.top(), Room.top() + Room.height());
            const int32_t dx = x - Wanted.BX, dy = y - Wanted.BY;
            const bool over = (Align == 1 && dy < 0) || (Align == 3 && dy > 0) || (Align == 4 && dx < 0) ||
                              (Align == 2 && dx > 0);
            consider(Align, QPoint(b.XPos, b.YPos), x, y, OffPointCost + (over ? 1000 : 0));
        }
    }
    // No free place at all: where it was asked for.
    if (choices.empty())
        choices.push_back({Wanted, OverlapCost});
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& l, const Choice& r) { return l.cost < r.cost; });
    return choices;
}

} // namespace

std::vector<frmBubble::Placement> frmBubble::Arrange(const std::vector<Request>& Bubbles, int32_t AreaWidth,
                                                     int32_t AreaHeight, const QRect& Room,
                                                     const std::vector<QRect>& Taken)
{
    const std::size_t n = Bubbles.size();
    std::vector<Placement> wanted;
    std::vector<QRect> asked;
    for (const Request& b : Bubbles) {
        wanted.push_back(Within(Place(b.Align, b.XPos, b.YPos, b.ArrowPos, b.W, b.H, AreaWidth, AreaHeight),
                                b.Align, b.XPos, b.YPos, b.W, b.H, Room));
        asked.emplace_back(wanted.back().BX, wanted.back().BY, b.W, b.H);
    }
    // The cheapest set of places, bubble by bubble in their order, a bubble
    // placed clear of the ones before it; a set that costs more than the
    // best one found so far is given up early. The search is bounded: on a
    // crowded screen the best set found by then is taken.
    std::vector<Placement> best = wanted, current(n);
    int64_t bestCost = -1;
    long budget = 20000;
    std::vector<QRect> obstacles = Taken;
    const std::function<void(std::size_t, int64_t)> search = [&](std::size_t i, int64_t cost) {
        if (i == n) {
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = current;
            }
            return;
        }
        std::vector<QRect> nearby = obstacles;
        for (std::size_t j = i + 1; j < n; ++j)
            nearby.push_back(asked[j]);
        for (const Choice& c : ChoicesOf(Bubbles[i], wanted[i], Room, obstacles, nearby)) {
            if ((bestCost >= 0 && cost + c.cost >= bestCost) || budget <= 0)
                return;
            --budget;
            current[i] = c.p;
            obstacles.emplace_back(c.p.BX, c.p.BY, Bubbles[i].W, Bubbles[i].H);
            search(i + 1, cost + c.cost);
            obstacles.pop_back();
        }
    };
    search(0, 0);
    for (std::size_t i = 0; i < n; ++i)
        best[i].A = ArrowAlongEdge(best[i].Align, best[i].X, best[i].Y, best[i].BX, best[i].BY, Bubbles[i].W,
                                   Bubbles[i].H);
    return best;
}

gdi::RegionPtr frmBubble::Shape(int32_t Align, int32_t A, int32_t W, int32_t H)
{
    std::vector<gdi::POINT> arrow;
    switch (Align) {
    case 1:
        arrow = {{A - 1, 0}, {A - 1, 13}, {A + 9, 13}, {A + 1, 0}};
        break;
    case 2:
        arrow = {{W, A - 1}, {W - 12, A - 1}, {W - 12, A + 10}, {W, A + 2}};
        break;
    case 3:
        arrow = {{A - 1, H}, {A - 1, H - 13}, {A + 8, H - 13}, {A, H}};
        break;
    case 4:
        arrow = {{0, A - 1}, {14, A - 1}, {14, A + 9}, {0, A}};
        break;
    default:
        break;
    }
    std::vector<gdi::POINT> body = {{14, 13}, {W - 12, 13}, {W - 12, H - 13}, {14, H - 13}};
    gdi::RegionPtr shape(gdi::CreateRectRgn(0, 0, 0, 0));
    for (const std::vector<gdi::POINT>* polygon : {&arrow, &body}) {
        if (polygon->empty())
            continue;
        const gdi::RegionPtr part(gdi::CreatePolygonRgn(polygon->data(), int(polygon->size()), gdi::WINDING));
        gdi::CombineRgn(shape.get(), shape.get(), part.get(), gdi::RGN_OR);
    }
    return shape;
}

bool frmBubble::Init(forms::Form* OnForm, int32_t Align, int32_t XPos, int32_t YPos, const QString& Title,
                     const QString& Text, int32_t ArrowPos)
{
    Prepare(OnForm, Title, Text);
    const QRect area = Area();
    const std::vector<Placement> p =
        Arrange({{Align, XPos, YPos, ArrowPos, W, H, QRect(), 0}}, area.width(), area.height(),
                Room(area, forms::Screen.Bounds()), OpenElsewhere(area));
    return Reveal(p.front());
}

void frmBubble::ShowTogether(forms::Form* OnForm, const std::vector<modKorvi::HelpBubble>& Bubbles)
{
    std::vector<frmBubble*> made;
    // Kept while the others come up, also one closed meanwhile.
    std::vector<std::unique_ptr<forms::detail::BusyScope>> kept;
    std::vector<Request> requests;
    for (const modKorvi::HelpBubble& b : Bubbles) {
        frmBubble& bubble = Create();
        kept.push_back(std::make_unique<forms::detail::BusyScope>(&bubble));
        bubble.Prepare(OnForm, b.Title, b.Text);
        made.push_back(&bubble);
        requests.push_back({b.Align, b.X, b.Y, b.Arrow, bubble.W, bubble.H, b.Target, b.Inset});
    }
    if (made.empty())
        return;
    const QRect area = made.front()->Area();
    const std::vector<Placement> places =
        Arrange(requests, area.width(), area.height(), Room(area, forms::Screen.Bounds()),
                made.front()->OpenElsewhere(area));
    // A bubble closed before its turn stays closed; one whose host went
    // meanwhile closes (Reveal).
    for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i]->Loaded())
            made[i]->Reveal(places[i]);
}

void frmBubble::Prepare(forms::Form* OnForm, const QString& Title, const QString& Text)
{
    // Host, this bubble's surface and the shared skin.
    ++madeCount;
    Load();
    host_ = forms::FormRef(OnForm);
    hostWasLoaded_ = IsLoadedForm(OnForm);
    if (!modKorvi::BubbleSkin) {
        modKorvi::BubbleSkin = std::make_unique<COffScreenDC>();
        modKorvi::BubbleSkin->LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("bubble.kxg"));
    }

    // The labels and the height they need.
    W = BubbleW;
    lblTitle.Move(LabelLeft, LabelTop, LabelWidth, lblTitle.Height());
    lblText.Move(LabelLeft, LabelTop, LabelWidth, lblText.Height());
    lblTitle.SetCaption(Title);
    lblText.SetCaption(Text);
    // Named by its heading wherever the window system lists it.
    SetCaption(Title);
    lblTitle.Move(LabelLeft, LabelTop);
    double height = 0;
    if (Title.isEmpty()) {
        lblText.Move(LabelLeft, LabelTop);
        height = lblText.Height() + LabelTop + BottomMargin;
    } else if (Text.isEmpty()) {
        height = lblTitle.Height() + LabelTop + BottomMargin;
    } else {
        height = lblTitle.Height() + LabelGap + lblText.Height() + LabelTop + BottomMargin;
        lblText.Move(LabelLeft, LabelTop + lblTitle.Height() + LabelGap);
    }
    H = sys::CLng(height);

    lblText.SetVisible(!Text.isEmpty());
    lblTitle.SetVisible(!Title.isEmpty());
}

QRect frmBubble::Area() const
{
    // The host's inner area, inside the frame the window manager put around
    // it, or the screen.
    const forms::Form* host = Host();
    return host ? QRect(forms::ClientOnScreen(*host), QSize(host->ScaleWidth(), host->ScaleHeight()))
                : forms::Screen.Bounds();
}

std::vector<QRect> frmBubble::OpenElsewhere(const QRect& Area) const
{
    std::vector<QRect> taken;
    for (const std::unique_ptr<frmBubble>& other : Bubbles())
        if (other.get() != this && other->Loaded() && other->Visible())
            taken.push_back(QRect(other->Left(), other->Top(), other->Width(), other->Height())
                                .translated(-Area.topLeft()));
    return taken;
}

bool frmBubble::HostGone() const
{
    return host_.Gone() || (hostWasLoaded_ && !IsLoadedForm(Host()));
}

bool frmBubble::Reveal(const Placement& p)
{
    // What it would explain is no longer there.
    if (HostGone()) {
        Unload();
        return false;
    }
    const QRect area = Area();
    COffScreenDC surface;
    DrawBubbleShape(surface, p.Align, p.A);

    // Position on the screen.
    const int32_t left = area.left() + p.BX;
    const int32_t top = area.top() + p.BY;
    Move(left, top, W, H);
    offset_ = QPoint(p.BX, p.BY);
    hostAt_ = area.topLeft();
    if (Host())
        hostHeardAt_ = Host()->ClientToScreen(QPoint(0, 0));

    // The bubble blended over what lies behind it now.
    if (!surface.Invalid()) {
        COffScreenDC composed;
        composed.Create(nullptr, W, H);
        const auto screen = gdi::Picture::FromImage(forms::ScreenPicture());
        if (const auto behind =
                screen ? gdi::CopyPicturePart(*screen, {left, top, left + W, top + H}) : nullptr) {
            gdi::HDC behindDC = gdi::CreateBitmapDC(behind->Handle());
            modMixBlt::MaskMixBlt(composed.hdc(), 0, 0, W, H, surface.hdc(), 0, 0, behindDC, 0, 0,
                                  surface.hdc(), 0, H);
            gdi::DeleteDC(behindDC);
        }
        if (!composed.Invalid())
            SetPicture(composed.hdc()->Surface());
    }

    // The circular reveal from the arrow tip.
    modFadeInCircularly::FadeInCircularly(*this, p.X - p.BX, p.Y - p.BY, W, H, 20, 0.01, Host());
    // Closed by the user during the reveal: it was seen, and stays closed;
    // so it does when its host went meanwhile.
    if (Loaded() && HostGone())
        Unload();
    if (!Loaded()) {
        ++shownCount;
        return true;
    }

    // The final shape.
    shape_ = Shape(p.Align, p.A, W, H);
    gdi::RECT box;
    if (gdi::GetRgnBox(shape_.get(), &box) != gdi::NULLREGION)
        SetRegion(shape_.get());

    // Shown without the keyboard. From now on it closes when the user turns
    // to the program (a key, a click) or the keyboard moves to another window.
    Show(forms::vbModeless, Host());
    forms::DoEvents();
    activeAtShow_ = forms::Screen.ActiveForm();
    if (Loaded())
        pressWatch_ =
            std::make_unique<forms::PressWatch>([this](forms::Form* Target) { OtherPress(Target); });
    tmrHide.SetEnabled(true);
    if (!Visible())
        return false;
    ++shownCount;
    return true;
}

void frmBubble::DrawBubbleShape(COffScreenDC& Surface, int32_t Align, int32_t A)
{
    Surface.Create(nullptr, W, 2 * H);
    if (Surface.Invalid())
        return;
    const COffScreenDC* skin = modKorvi::BubbleSkin.get();
    if (!skin || skin->Invalid() || skin->ScaleWidth() < SkinWidth || skin->ScaleHeight() < SkinHeight)
        return;
    gdi::HDC src = skin->hdc();
    gdi::HDC dst = Surface.hdc();
    modStretchBrd::StretchBorderDC(dst, 0, 0, W, H, src, 0, 0, BodySize, BodySize, CornerLeft, CornerTop,
                                   CornerRight, CornerBottom, gdi::SRCCOPY, true);
    modStretchBrd::StretchBorderDC(dst, 0, H, W, H, src, BodyMaskX, 0, BodySize, BodySize, CornerLeft,
                                   CornerTop, CornerRight, CornerBottom, gdi::SRCCOPY, true);
    // The arrow and its mask, the mask H rows below the picture.
    struct Arrow {
        int32_t x, y, w, h, sx, sy, maskY;
    };
    Arrow arrow{};
    switch (Align) {
    case 1:
        arrow = {A - 2, 0, 11, 18, 227, 44, 62};
        break;
    case 2:
        arrow = {W - 22, A - 2, 22, 11, 216, 22, 33};
        break;
    case 3:
        arrow = {A - 2, H - 18, 11, 18, 216, 44, 62};
        break;
    case 4:
        arrow = {0, A - 2, 22, 11, 216, 0, 11};
        break;
    default:
        return;
    }
    gdi::BitBlt(dst, arrow.x, arrow.y, arrow.w, arrow.h, src, arrow.sx, arrow.sy, gdi::SRCCOPY);
    gdi::BitBlt(dst, arrow.x, arrow.y + H, arrow.w, arrow.h, src, arrow.sx, arrow.maskY, gdi::SRCCOPY);
}

void frmBubble::CloseByUser()
{
    // The host comes back to the front; errors of a host that is gone are ignored.
    if (forms::Form* host = Host(); IsLoadedForm(host)) {
        host->Show();
        host->SetFocus();
    }
    Unload();
}

void frmBubble::Form_KeyDown(int& /*KeyCode*/, int /*Shift*/)
{
    CloseByUser();
}

void frmBubble::Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/)
{
    CloseByUser();
}

void frmBubble::OtherPress(forms::Form* Target)
{
    // A press on this bubble is its own to handle; one into a window that
    // takes no input now (the host while further bubbles come up) changes
    // nothing.
    if (Target == this || (Target && !Target->Enabled()))
        return;
    Unload();
}

void frmBubble::FollowHost()
{
    // Looked up on the window system only once Qt heard of a move: a window
    // manager may move the host, or put its frame around it anew, after the
    // bubble came up (as it settles a window that has just come up).
    const forms::Form* host = Host();
    if (!host || following_)
        return;
    const QPoint heard = host->ClientToScreen(QPoint(0, 0));
    if (heard == hostHeardAt_)
        return;
    hostHeardAt_ = heard;
    const QPoint at = Area().topLeft();
    if (at == hostAt_)
        return;
    hostAt_ = at;
    const QPoint place = at + offset_;
    const forms::detail::BusyScope busy(this);
    following_ = true;
    Move(place.x(), place.y());
    forms::KeepPlace(*this, place);
    following_ = false;
}

void frmBubble::tmrHide_Timer()
{
    // A bubble goes with the window it explains.
    if (HostGone()) {
        Unload();
        return;
    }
    FollowHost();
    if (!Loaded())
        return;
    // Closes when the keyboard moves on from the window that had it when the
    // bubble came up (the host, as a rule) to a window that is none of the
    // bubbles, or leaves the program.
    const forms::Form* active = forms::Screen.ActiveForm();
    // Shown while no window of the program had the keyboard, or while one
    // that has gone since had it (a dialog closing as the bubbles came): the
    // window that gets it next is the one they came up over.
    if (!activeAtShow_ || !IsLoadedForm(activeAtShow_)) {
        if (active && !dynamic_cast<const frmBubble*>(active))
            activeAtShow_ = active;
        return;
    }
    if (active != activeAtShow_ && !dynamic_cast<const frmBubble*>(active))
        Unload();
}

void frmBubble::Form_Unload(int& /*Cancel*/)
{
    tmrHide.SetEnabled(false);
    pressWatch_.reset();
    SetRegion(gdi::HRGN(nullptr)); // the whole rectangle again
    --modKorvi::OpenBubbleCount;
    host_ = forms::FormRef();
}
