// The design skin of the main window's command bars: every object of the
// design description (default.dgn: place on its bar, size, and where each of
// its four looks lies in the skin) is painted at those places, in the look
// that default.txt names for it, over the background of its bar.

#include "Design.h"
#include "Raster.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// ------------------------------------------------------------------ the design description

struct DesignObject {
    QString name;
    // Place on the bar and size, shared by the four looks. PaintState passes destLeft and destTop
    // to Underlay, so the background is that of the object's own spot on the bar.
    int destLeft = 0, destTop = 0, width = 0, height = 0;
    bool clickable = false, hover = false;
    // Places of the four looks in the skin, indexed by state minus one: the file's left1/top1 land
    // in element 0, left4/top4 in element 3.
    int left[4] = {}, top[4] = {};
};

// Reads the nested tag file line by line, with groups as the stack of open tags. Keys count at
// depth two only, text at other depths is skipped. An object is stored when its own tag closes, so
// the list keeps the order of the file.
QList<DesignObject> ReadDesign(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(path));
    QList<DesignObject> objects;
    QStringList groups;
    DesignObject current;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        const QString where = QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(number);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("</")) && line.endsWith(QLatin1Char('>'))) {
            // A closing tag must name the innermost open one, ignoring case. For "</Foo>", six
            // characters long, mid(2, 3) gives "Foo".
            if (groups.isEmpty() ||
                groups.last().compare(line.mid(2, line.size() - 3).trimmed(), Qt::CaseInsensitive))
                Fail(where + QStringLiteral(": closing tag does not match"));
            // Tested before the tag is taken off the stack: depth two under "Objects" means that
            // the tag now closing is an object. Groups under other top-level tags are parsed and
            // then dropped.
            if (groups.size() == 2 &&
                groups.first().compare(QLatin1String("Objects"), Qt::CaseInsensitive) == 0)
                objects.append(current);
            groups.removeLast();
        } else if (line.startsWith(QLatin1Char('<')) && line.endsWith(QLatin1Char('>'))) {
            groups.append(line.mid(1, line.size() - 2).trimmed());
            if (groups.size() == 2) {
                // Start from defaults, so a key left out of this object does not keep the value of
                // the one before.
                current = DesignObject();
                current.name = groups.last();
            }
        } else if (groups.size() == 2) {
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
            // Everything after the first equals sign is the value, later equals signs included.
            // The two yes/no keys below count as set for any value but the exact text NO.
            const QString value = line.section(QLatin1Char('='), 1);
            // Parses only when a numeric key asks for it, so values such as YES never reach
            // ParseInt. Within this block the name hides the line counter, which where has already
            // used.
            auto number = [&] { return ParseInt(value, where); };
            if (key == QLatin1String("clickable"))
                current.clickable = value != QLatin1String("NO");
            else if (key == QLatin1String("hover"))
                current.hover = value != QLatin1String("NO");
            else if (key == QLatin1String("destleft"))
                current.destLeft = number();
            else if (key == QLatin1String("desttop"))
                current.destTop = number();
            else if (key == QLatin1String("width"))
                current.width = number();
            else if (key == QLatin1String("height"))
                current.height = number();
            else if (key.size() == 5 && key.startsWith(QLatin1String("left")) && key[4] >= QLatin1Char('1') &&
                     key[4] <= QLatin1Char('4'))
                current.left[key[4].unicode() - '1'] = number();
            else if (key.size() == 4 && key.startsWith(QLatin1String("top")) && key[3] >= QLatin1Char('1') &&
                     key[3] <= QLatin1Char('4'))
                current.top[key[3].unicode() - '1'] = number();
            else
                Fail(where + QStringLiteral(": unknown key"));
        }
    }
    return objects;
}

// One line of the looks table: which bar lies behind the object, which painter draws it, its icon
// (empty if it has none) and its caption.
struct Look {
    QString bar, look, icon, caption;
    // Options written as key=value go here, bare words go into flags. The painters look them up by
    // exact spelling, and a word none of them asks for has no effect.
    QHash<QString, QString> options;
    QSet<QString> flags;
};

// ------------------------------------------------------------------ colours and helpers

const QColor kInk(74, 56, 40);
const QColor kCream(248, 236, 216);
// The card and note colours are used twice: PaintCard fills the panel with them, and Underlay
// fills the background of objects that lie on such a panel. Both must use the same constant or
// those objects show as rectangles.
const QColor kCard(255, 253, 248);
const QColor kNote(251, 243, 213);

// A small fixed wobble per row or column: the grain of wood and paper.
int Grain(int i, int seed, int amount)
{
    // Unsigned arithmetic, so the overflow wraps in a defined way. The result depends on the
    // arguments alone, so a row gets the same grain in every object that is painted over it.
    unsigned v = unsigned(i) * 2654435761u + unsigned(seed) * 40503u;
    v ^= v >> 13;
    v *= 1274126177u;
    v ^= v >> 16;
    // A slow wave of about 17 rows per period (2 pi / 0.37) under the fine noise, so the grain
    // forms bands.
    const int slow = int(std::lround(std::sin(i * 0.37 + seed) * amount * 0.6));
    // With amount 7 the noise runs from -3 to 4 and the wave from -4 to 4, so the sum stays within
    // -7 to 8.
    return slow + int(v % unsigned(amount + 1)) - amount / 2;
}

// Blends from a (t = 0) to b (t = 1). Values of t outside that range are clamped, so callers may
// run past the end of a gradient.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Adds d to each channel, clamped because QColor takes only 0 to 255. The result is opaque
// whatever the alpha of c.
QColor Shade(const QColor& c, int d)
{
    return QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                  std::clamp(c.blue() + d, 0, 255));
}

// Row y of a plank h rows high: a vertical gradient that reaches the bottom colour at y = h - 1,
// plus grain. A plank of one row takes the top colour, which avoids a division by zero.
QColor Wood(int y, int h, const QColor& top, const QColor& bottom, int seed)
{
    return Shade(Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0), Grain(y, seed, 7));
}

// Works as Wood does, but with fixed colours and a much weaker grain of at most 2 steps either
// way. The index may be a row or a column.
QColor Paper(int i, int n, int seed)
{
    return Shade(Mix(QColor(247, 241, 230), QColor(236, 226, 208), n > 1 ? double(i) / (n - 1) : 0),
                 Grain(i, seed, 2));
}

// The colour of row y (bars that stretch sideways) or column x (the left bar).
QColor BarColour(const QString& bar, int x, int y)
{
    // Each bar below is a stack of bands with fixed row numbers. IsDark, PaintBottomCorner and the
    // places in the design description depend on these numbers, so they have to change together.
    if (bar == QLatin1String("title")) {
        if (y == 0)
            return QColor(138, 100, 64);
        if (y >= 29)
            return QColor(34, 22, 13);
        return Wood(y, 30, QColor(110, 76, 49), QColor(72, 47, 31), 3);
    }
    // From the top: 30 rows of wood (0 to 29), a dark line at 30, a light one at 31, paper from 32
    // to 132 and a closing line at 133.
    if (bar == QLatin1String("albedit")) {
        if (y < 30) {
            if (y == 0)
                return QColor(160, 106, 70);
            return Wood(y, 30, QColor(141, 90, 54), QColor(104, 62, 35), 5);
        }
        if (y == 30)
            return QColor(62, 38, 22);
        if (y == 31)
            return QColor(205, 190, 165);
        if (y == 133)
            return QColor(184, 166, 138);
        // The 101 paper rows are counted from 32, so y = 132 gives index 100 and the full end
        // colour.
        return Paper(y - 32, 101, 7);
    }
    // Paper down to row 123, then a shelf: a bright edge at 124, wood from 125 to 132 and a dark
    // edge at 133.
    if (bar == QLatin1String("library")) {
        if (y >= 124) {
            if (y == 124)
                return QColor(214, 168, 112);
            if (y == 133)
                return QColor(78, 52, 30);
            return Wood(y - 125, 8, QColor(185, 130, 75), QColor(141, 95, 52), 9);
        }
        return Paper(y, 124, 11);
    }
    // The one bar that varies by column and ignores y. The edge columns 0, 47 and 48 are taken out
    // first, and the gradient ends at x = 46, where x / 46.0 is 1.
    if (bar == QLatin1String("left")) {
        if (x == 0)
            return QColor(252, 248, 240);
        if (x == 48)
            return QColor(184, 166, 138);
        if (x == 47)
            return QColor(214, 200, 176);
        return Shade(Mix(QColor(243, 236, 223), QColor(228, 216, 194), x / 46.0), Grain(x, 13, 2));
    }
    if (bar == QLatin1String("bottom")) {
        if (y < 80)
            return Shade(QColor(240, 232, 217), Grain(y, 17, 2));
        if (y == 80)
            return QColor(184, 166, 138);
        // Starts at row 81 below the line and reaches its end colour at row 112, as (112 - 81) /
        // 31 = 1. Mix holds that colour for rows further down.
        return Mix(QColor(226, 214, 193), QColor(212, 198, 172), (y - 81) / 31.0);
    }
    if (bar == QLatin1String("list") || bar == QLatin1String("video")) {
        // The two strips differ only in height, which places the lower edge line: row 25 for the
        // list, row 47 for the video.
        const int h = bar == QLatin1String("list") ? 26 : 48;
        if (y == 0 || y == h - 1)
            return QColor(200, 183, 156);
        return Paper(y, h, 19);
    }
    // A bar name that matches none of the above also ends here and gives white, with no error.
    return Qt::white; // welcome
}

// Builds the opaque background of one object, w x h pixels, for the painters to draw on. Since it
// is cut from the bar at the object's own place, the finished picture joins the bar without a
// visible border.
QImage Underlay(const QString& bar, const Look& look, int dx, int dy, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const QString on = look.options.value(QStringLiteral("on"));
    // Objects on a card or note lie on a flat colour instead of the bar, so their position does
    // not matter here.
    if (on == QLatin1String("card") || on == QLatin1String("note")) {
        image.fill(on == QLatin1String("card") ? kCard : kNote);
        return image;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Bar coordinates are the object's offset plus the pixel's own; a negative offset counts
        // as 0. The value from rgb() has full alpha, so it can be stored in a premultiplied image
        // unchanged.
        for (int x = 0; x < w; ++x)
            row[x] = BarColour(bar, std::max(dx, 0) + x, std::max(dy, 0) + y).rgb();
    }
    return image;
}

// Sizes are in pixels, not points, so the text does not grow with the screen's resolution and
// keeps fitting the fixed object sizes.
QFont Font(int pixels, bool bold = false, bool serif = false)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Renders an icon as a square of the given size. Greyed turns it into a 45 percent transparent
// grey in place; the soft shadow is left out then, so a disabled icon looks flat.
QImage Icon(const QString& path, int size, bool shadow, bool greyed)
{
    QImage icon = RenderSvg(path, QSize(size, size));
    if (greyed) {
        for (int y = 0; y < icon.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb p = row[x];
                // Colour and alpha are both scaled by 45 percent. Opaque white becomes 255 * 45 /
                // 100 = 114 in every channel, alpha included.
                const int a = qAlpha(p) * 45 / 100;
                const int g = (qRed(p) * 3 + qGreen(p) * 6 + qBlue(p)) / 10 * 45 / 100;
                // In a premultiplied pixel no channel may exceed alpha, hence the limit.
                row[x] = qRgba(std::min(g, a), std::min(g, a), std::min(g, a), a);
            }
        }
    }
    return shadow && !greyed ? WithSoftShadow(icon, 0.3) : icon;
}

// The plate behind a button's content. Hover is a light sheen, Held a darker sunken field, Latched
// a pale solid face.
enum class Plate { None, Hover, Held, Latched };

// True where the background is dark wood: the title bar, or the first 30 rows of albedit as
// BarColour paints them. Only the object's top edge is tested.
bool IsDark(const QString& bar, int destTop)
{
    return bar == QLatin1String("title") || (bar == QLatin1String("albedit") && destTop >= 0 && destTop < 30);
}

// Draws the plate in r with colours chosen for a dark or light bar. It saves and restores the
// painter, so pen, brush and antialiasing are as before when the caller goes on to its icon and
// text.
void DrawPlate(QPainter& p, const QRectF& r, Plate plate, bool dark)
{
    if (plate == Plate::None)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // At most 6, and less on low plates so the corners stay in proportion: a plate 12 high gets a
    // radius of 4.
    const qreal radius = std::min<qreal>(6, r.height() / 3);
    if (plate == Plate::Hover) {
        // On light bars a faint shadow 1.5 pixels lower lifts the plate; on dark wood the
        // translucent fill and bright edge have to do.
        if (!dark) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 60, 30, 28));
            p.drawRoundedRect(r.translated(0, 1.5), radius, radius);
        }
        p.setBrush(dark ? QColor(255, 240, 215, 42) : QColor(255, 255, 255, 170));
        p.setPen(QPen(dark ? QColor(255, 235, 200, 95) : QColor(185, 130, 75, 150), 1));
        p.drawRoundedRect(r, radius, radius);
    } else if (plate == Plate::Held) {
        p.setBrush(dark ? QColor(0, 0, 0, 80) : QColor(120, 85, 50, 45));
        p.setPen(QPen(dark ? QColor(0, 0, 0, 120) : QColor(120, 85, 50, 150), 1));
        p.drawRoundedRect(r, radius, radius);
        // A dark line just inside the top edge makes the plate look pressed in. It stops short by
        // the radius at both ends to stay clear of the corners.
        p.setPen(QPen(dark ? QColor(0, 0, 0, 70) : QColor(90, 60, 30, 50), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    } else {
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        face.setColorAt(0, dark ? QColor(248, 236, 212) : QColor(255, 251, 242));
        face.setColorAt(1, dark ? QColor(231, 210, 172) : QColor(246, 236, 216));
        p.setBrush(face);
        p.setPen(QPen(dark ? QColor(30, 18, 10) : QColor(185, 130, 75), dark ? 1 : 1.5));
        p.drawRoundedRect(r, radius, radius);
    }
    p.restore();
}

QStringList Lines(const QString& caption)
{
    // Splits at a backslash followed by the letter n, as typed in the looks table, not at a real
    // line break. An empty caption still gives one empty line, so index 0 exists.
    return caption.split(QStringLiteral("\\n"));
}

// ------------------------------------------------------------------ looks

struct Paint {
    // The drawing context for one state of one object. It holds references, so it must not outlive
    // the PaintState call that builds it.
    const DesignObject& o;
    const Look& l;
    QPainter& p;
    // 1 normal, 2 hover, 3 held, 4 the extra state, whose meaning comes from the state4 option
    // (latched or disabled) or, for tabs, is the active tab.
    int state;
    QString iconPath;

    bool Dark() const { return IsDark(l.bar, o.destTop); }
    // The order decides: hover and held win over everything, then a latched state 4, and only then
    // the active flag. An active object thus shows its latched plate in state 1 but a hover plate
    // in state 2.
    Plate PlateOf() const
    {
        if (state == 2)
            return Plate::Hover;
        if (state == 3)
            return Plate::Held;
        if (state == 4 && l.options.value(QStringLiteral("state4")) == QLatin1String("latched"))
            return Plate::Latched;
        if (l.flags.contains(QStringLiteral("active")))
            return Plate::Latched;
        return Plate::None;
    }
    bool Greyed() const
    {
        return state == 4 && l.options.value(QStringLiteral("state4")) == QLatin1String("disabled");
    }
    QColor TextColour() const
    {
        if (Greyed())
            return QColor(168, 154, 136);
        // Cream is for bare dark wood. A latched plate is pale even on a dark bar, so text on it
        // must be dark.
        if (Dark() && PlateOf() != Plate::Latched)
            return kCream;
        return kInk;
    }
    int IconSize(int fallback) const
    {
        return l.options.value(QStringLiteral("iconsize"), QString::number(fallback)).toInt();
    }
    // Held content moves one pixel right and down. Painters apply this after drawing the plate, so
    // the plate itself stays in place.
    QPointF Shift() const { return state == 3 ? QPointF(1, 1) : QPointF(0, 0); }
    // Icons of up to 20 pixels on a dark bar get no shadow; larger ones, and all on light bars, do
    // unless greyed.
    QImage TheIcon(int size) const { return Icon(iconPath, size, !Dark() || size > 20, Greyed()); }
};

// Icon above, caption lines centred below, the whole stack centred in the height. The flag "large"
// makes the first line bigger and bold and the others paler.
void PaintButton(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    DrawPlate(a.p, QRectF(1.5, 1.5, w - 3, h - 3), a.PlateOf(), a.Dark());
    const QStringList lines = Lines(a.l.caption);
    const bool large = a.l.flags.contains(QStringLiteral("large"));
    const int size = a.IconSize(32);
    const QFont first = Font(large ? 15 : 11, large);
    const QFont rest = Font(11);
    // The first line can have another font than the rest, so its height is counted separately.
    const int textH = QFontMetrics(first).height() + (lines.size() - 1) * QFontMetrics(rest).height();
    // Centres icon, 2 pixel gap and text, but never starts above 3, so tall content runs over at
    // the bottom rather than the top. With h = 70, an icon of 32 and text of 28 it starts at (70 -
    // 32 - 2 - 28) / 2 = 4.
    const int top = std::max(3, (h - size - 2 - textH) / 2);
    a.p.save();
    a.p.translate(a.Shift());
    a.p.drawImage((w - size) / 2, top, a.TheIcon(size));
    int y = top + size + 2;
    for (int i = 0; i < lines.size(); ++i) {
        a.p.setFont(i == 0 ? first : rest);
        a.p.setPen(i == 0 || !large ? a.TextColour() : Mix(a.TextColour(), QColor(150, 130, 105), 0.6));
        const int lh = QFontMetrics(a.p.font()).height();
        a.p.drawText(QRect(0, y, w, lh), Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
        y += lh;
    }
    a.p.restore();
}

// Icon on the left and a one-line caption beside it; the caption is not split into lines here.
void PaintWide(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    DrawPlate(a.p, QRectF(1.5, 2.5, w - 3, h - 5), a.PlateOf(), a.Dark());
    const bool large = a.l.flags.contains(QStringLiteral("large"));
    const int size = a.IconSize(22);
    const QFont font = Font(large ? 16 : 12, large || a.Dark());
    a.p.save();
    a.p.translate(a.Shift());
    a.p.setFont(font);
    const int textW = QFontMetrics(font).horizontalAdvance(a.l.caption);
    const int gap = 6;
    const int total = size + gap + textW;
    // Normally icon, gap and text are centred as one group, at least 4 from the left; large ones
    // start at 2. With w = 120, an icon of 22 and text 60 wide the total is 88, so the icon starts
    // at 16 and the text at 44.
    const int x0 = large ? 2 : std::max(4, (w - total) / 2);
    a.p.drawImage(x0, (h - size) / 2, a.TheIcon(size));
    a.p.setPen(a.TextColour());
    a.p.drawText(QRect(x0 + size + gap, 0, w - x0 - size - gap, h), Qt::AlignLeft | Qt::AlignVCenter,
                 a.l.caption);
    a.p.restore();
}

// Just the plate and a centred icon; a caption in the looks table is not drawn.
void PaintIcon(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    DrawPlate(a.p, QRectF(1.5, 1.5, w - 3, h - 3), a.PlateOf(), a.Dark());
    const int size = a.IconSize(32);
    a.p.save();
    a.p.translate(a.Shift());
    a.p.drawImage((w - size) / 2, (h - size) / 2, a.TheIcon(size));
    a.p.restore();
}

// Register tabs: "up" tabs stand on the bar's bottom edge, "down" tabs hang from a panel above.
void PaintTab(Paint& a, bool up)
{
    const int w = a.o.width, h = a.o.height;
    // For a tab state 4 is always the active one; the state4 option and the active flag are not
    // asked, and no plate is drawn.
    const bool active = a.state == 4;
    QColor face = active ? (up ? QColor(251, 248, 242) : QColor(240, 232, 217)) : QColor(232, 220, 198);
    if (a.state == 2)
        face = QColor(242, 233, 216);
    if (a.state == 3)
        face = QColor(218, 204, 180);
    a.p.save();
    a.p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal r = 7;
    const qreal l = 0.5, rt = w - 0.5;
    if (up) {
        // An inactive tab is 3 pixels shorter than the active one, which therefore seems to stand
        // in front.
        const qreal t = active ? 0.5 : 3.5;
        // The outline begins and ends one pixel beyond the picture and is left open, so no border
        // is drawn on the side where the tab joins its panel. The fill still closes the shape by
        // itself.
        path.moveTo(l, h + 1);
        path.lineTo(l, t + r);
        path.quadTo(l, t, l + r, t);
        path.lineTo(rt - r, t);
        path.quadTo(rt, t, rt, t + r);
        path.lineTo(rt, h + 1);
    } else {
        const qreal b = active ? h - 0.5 : h - 3.5;
        path.moveTo(l, -1);
        path.lineTo(l, b - r);
        path.quadTo(l, b, l + r, b);
        path.lineTo(rt - r, b);
        path.quadTo(rt, b, rt, b - r);
        path.lineTo(rt, -1);
    }
    if (!up || active) {
        // A soft shadow beside the tab.
        a.p.setPen(QPen(QColor(90, 60, 30, 30), 3));
        // Drawn while the painter has no brush yet, so only a wide faint outline appears. The tab
        // painted over it next hides the inner part.
        a.p.drawPath(path.translated(1, up ? 0 : 1));
    }
    a.p.setBrush(face);
    a.p.setPen(QPen(QColor(184, 166, 138), 1));
    a.p.drawPath(path);
    // An inactive tab is cut off from its panel by a line along the shared edge. The active tab
    // has none and flows into the panel.
    if (up && !active) {
        a.p.setPen(QPen(QColor(184, 166, 138), 1));
        a.p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    }
    if (!up && !active) {
        a.p.setPen(QPen(QColor(184, 166, 138), 1));
        a.p.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
    }
    a.p.setFont(Font(12, active));
    a.p.setPen(active ? kInk : QColor(105, 84, 62));
    // Moves the caption 2 pixels with the shortened end of an inactive tab, so it stays roughly
    // centred on the visible face.
    const int shift = up ? (active ? 0 : 2) : (active ? 0 : -2);
    a.p.drawText(QRect(0, shift, w, h), Qt::AlignCenter, a.l.caption);
    a.p.restore();
}

// Optional icon, serif title and a wrapped second line, centred together in the height. The state
// is not used, so all four pictures come out the same.
void PaintHeading(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    const QStringList lines = Lines(a.l.caption);
    int x = 4;
    if (a.iconPath.size()) {
        a.p.drawImage(4, (h - 48) / 2, Icon(a.iconPath, 48, true, false));
        // The 48 pixel icon ends at 52, which leaves a gap of 10 before the text. Without an icon
        // the text starts at 4.
        x = 62;
    }
    a.p.setPen(kInk);
    // The title in the largest size up to 20 pixels that fits.
    int titleSize = 20;
    // Stops at 12 even if the title is still too wide. value(0) and value(1) below give an empty
    // string instead of failing when a line is missing.
    while (titleSize > 12 &&
           QFontMetrics(Font(titleSize, true, true)).horizontalAdvance(lines.value(0)) > w - x - 4)
        --titleSize;
    a.p.setFont(Font(titleSize, true, true));
    const int titleH = QFontMetrics(a.p.font()).height();
    QFont small = Font(12);
    const QRect textRect(x, 0, w - x - 4, h);
    // Measures the second line wrapped to the text width, as it may take several rows. With a
    // title 24 high and 30 for these rows the total is 56, so at h = 80 the block starts at 12.
    const QRect subBox =
        QFontMetrics(small).boundingRect(QRect(x, 0, w - x - 4, h), Qt::TextWordWrap, lines.value(1));
    const int total = titleH + 2 + (lines.size() > 1 ? subBox.height() : 0);
    const int y = std::max(0, (h - total) / 2);
    a.p.drawText(QRect(x, y, textRect.width(), titleH), Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
    if (lines.size() > 1) {
        a.p.setFont(small);
        a.p.setPen(QColor(120, 98, 76));
        a.p.drawText(QRect(x, y + titleH + 2, textRect.width(), h - y - titleH - 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines[1]);
    }
}

// Paints a rounded panel with a soft shadow to the lower right, over the bar's background. The
// shadow is built up in its own transparent image and then laid down in one go.
void PaintCard(Paint& a, const QColor& inside, const QColor& border)
{
    const int w = a.o.width, h = a.o.height;
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        // Six very faint rectangles from large to small; where they overlap the alpha adds up, so
        // the shadow is densest under the card and fades outwards. The largest spans x from 2 to w
        // - 1 and y from 3 to h, so it just fits the picture.
        for (int i = 6; i >= 1; --i) {
            s.setBrush(QColor(90, 65, 40, 7));
            s.drawRoundedRect(QRectF(2 + 3 - i * 0.5, 2 + 4 - i * 0.5, w - 9 + i, h - 9 + i), 6 + i * 0.5,
                              6 + i * 0.5);
        }
    }
    a.p.drawImage(0, 0, shadow);
    a.p.setRenderHint(QPainter::Antialiasing);
    a.p.setBrush(inside);
    a.p.setPen(QPen(border, 1));
    // The card ends 5.5 pixels before the right and bottom edges to leave room for the shadow.
    a.p.drawRoundedRect(QRectF(2.5, 2.5, w - 8, h - 8), 6, 6);
}

void PaintPin(Paint& a)
{
    // A strip of translucent tape holding the note.
    a.p.setRenderHint(QPainter::Antialiasing);
    a.p.setPen(QPen(QColor(200, 170, 120, 120), 1));
    a.p.setBrush(QColor(226, 196, 150, 150));
    // Fixed coordinates, about 31 x 21 pixels, that do not follow the object's size; a smaller
    // object would cut the tape off.
    QPainterPath tape;
    tape.moveTo(2, 5);
    tape.lineTo(30, 2);
    tape.lineTo(30, 17);
    tape.lineTo(3, 20);
    tape.closeSubpath();
    a.p.drawPath(tape);
}

// A dark and a light line side by side look like a groove. Both fade out over the first and last
// quarter of the height.
void PaintSeparator(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    QLinearGradient dark(0, 0, 0, h), light(0, 0, 0, h);
    for (auto* g : {&dark, &light}) {
        const QColor c = g == &dark ? QColor(150, 125, 95) : QColor(255, 252, 245);
        QColor clear = c;
        clear.setAlpha(0);
        g->setColorAt(0, clear);
        g->setColorAt(0.25, c);
        g->setColorAt(0.75, c);
        g->setColorAt(1, clear);
    }
    // The pair meets at the middle: for w = 10 the dark line is column 4 and the light one column
    // 5.
    a.p.fillRect(QRect(w / 2 - 1, 0, 1, h), dark);
    a.p.fillRect(QRect(w / 2, 0, 1, h), light);
}

// The two ends of the name strip: the left one holds an icon, set 2 pixels right of centre, the
// right one a ribbon whose place is counted from the right edge.
void PaintNameCap(Paint& a, bool left)
{
    const int w = a.o.width, h = a.o.height;
    a.p.setRenderHint(QPainter::Antialiasing);
    if (left) {
        a.p.drawImage((w - 22) / 2 + 2, (h - 22) / 2, Icon(a.iconPath, 22, true, false));
        return;
    }
    // A ribbon bookmark hanging over the strip's edge.
    QPainterPath ribbon;
    ribbon.moveTo(w - 22, 0);
    ribbon.lineTo(w - 10, 0);
    ribbon.lineTo(w - 10, h - 4);
    // The middle point lies 5 pixels higher than the two corners, which cuts the notch into the
    // ribbon's end.
    ribbon.lineTo(w - 16, h - 9);
    ribbon.lineTo(w - 22, h - 4);
    ribbon.closeSubpath();
    a.p.setPen(QPen(QColor(90, 20, 20), 1));
    a.p.setBrush(QColor(178, 52, 44));
    a.p.drawPath(ribbon);
    a.p.setPen(QPen(QColor(230, 120, 100), 1));
    a.p.drawLine(QPointF(w - 19.5, 1), QPointF(w - 19.5, h - 7));
}

void PaintBottomCorner(Paint& a)
{
    // The left bar runs on to the tab strip and bends into it.
    const int w = a.o.width, h = a.o.height;
    // Taken from column 0 of the left bar whatever the object's own place; that bar looks the same
    // in every row, so the vertical offset can be 0 too.
    QImage left = Underlay(QStringLiteral("left"), a.l, 0, 0, w, h);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, 72);
    // The curve ends at y = 80, the row where BarColour draws the line of the bottom bar, so the
    // bend runs into that line. Moving one means moving the other.
    path.quadTo(w, 80, w - 8, 80);
    path.lineTo(0, 80);
    path.closeSubpath();
    a.p.setRenderHint(QPainter::Antialiasing);
    a.p.setClipPath(path);
    a.p.drawImage(0, 0, left);
    // Clipping has to end before the edge is drawn, since the line lies on the border of the clip
    // path and would be partly cut away.
    a.p.setClipping(false);
    a.p.setPen(QPen(QColor(184, 166, 138), 1));
    a.p.setBrush(Qt::NoBrush);
    QPainterPath edge;
    edge.moveTo(w - 0.5, 0);
    edge.lineTo(w - 0.5, 72);
    // The half pixel puts the one-pixel line in the centre of row 80, so it stays sharp and meets
    // the bar's line.
    edge.quadTo(w - 0.5, 80.5, w - 8, 80.5);
    edge.lineTo(0, 80.5);
    a.p.drawPath(edge);
    (void)h;
}

void PaintHint(Paint& a)
{
    const int w = a.o.width, h = a.o.height;
    // Covers the background from PaintState completely with its own sheet of paper, graded over
    // the object's height.
    for (int y = 0; y < h; ++y)
        a.p.fillRect(0, y, w, 1, Paper(y, h, 23));
    a.p.fillRect(w - 1, 0, 1, h, QColor(200, 183, 156));
    a.p.fillRect(0, h - 1, w, 1, QColor(184, 166, 138));
    // The first caption line is the title beside the icon, the second the wrapped text below;
    // further lines are not drawn.
    const QStringList lines = Lines(a.l.caption);
    a.p.drawImage(10, 10, Icon(a.iconPath, 36, true, false));
    a.p.setPen(kInk);
    a.p.setFont(Font(18, true, true));
    a.p.drawText(QRect(54, 10, w - 60, 36), Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
    a.p.setFont(Font(12));
    a.p.setPen(QColor(105, 84, 62));
    a.p.drawText(QRect(12, 54, w - 22, h - 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                 lines.value(1));
}

// Paints one state of one object: first the bar's background, then the painter named by the look.
// Simple looks are drawn right here and ignore the state.
QImage PaintState(const DesignObject& o, const Look& l, int state, const QString& iconPath)
{
    QImage image = Underlay(l.bar, l, o.destLeft, o.destTop, o.width, o.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Paint a{o, l, p, state, iconPath};
    const QString& look = l.look;
    // Nothing to add: the background alone is the picture.
    if (look == QLatin1String("bg") || look == QLatin1String("plain")) {
    } else if (look == QLatin1String("button")) {
        PaintButton(a);
    } else if (look == QLatin1String("wide")) {
        PaintWide(a);
    } else if (look == QLatin1String("icon")) {
        PaintIcon(a);
    } else if (look == QLatin1String("tab-up") || look == QLatin1String("tab-down")) {
        PaintTab(a, look == QLatin1String("tab-up"));
    } else if (look == QLatin1String("heading")) {
        PaintHeading(a);
    } else if (look == QLatin1String("apptitle")) {
        p.drawImage(8, 4, Icon(iconPath, 22, true, false));
        p.setFont(Font(15, true, true));
        p.setPen(QColor(30, 18, 10));
        // A dark copy one pixel right and down goes first, so the cream text on top of it gets a
        // shadow.
        p.drawText(QRect(37, 1, o.width - 37, o.height), Qt::AlignLeft | Qt::AlignVCenter, l.caption);
        p.setPen(kCream);
        p.drawText(QRect(36, 0, o.width - 36, o.height), Qt::AlignLeft | Qt::AlignVCenter, l.caption);
    } else if (look == QLatin1String("headline")) {
        p.setFont(Font(26, true, true));
        p.setPen(kInk);
        p.drawText(QRect(0, 0, o.width, o.height), Qt::AlignLeft | Qt::AlignVCenter, l.caption);
    } else if (look == QLatin1String("text")) {
        p.setFont(Font(15, true));
        p.setPen(QColor(107, 74, 48));
        p.drawText(QRect(2, 0, o.width - 2, o.height), Qt::AlignLeft | Qt::AlignVCenter, l.caption);
    } else if (look == QLatin1String("card")) {
        PaintCard(a, kCard, QColor(224, 212, 191));
    } else if (look == QLatin1String("note")) {
        PaintCard(a, kNote, QColor(226, 210, 160));
    } else if (look == QLatin1String("pin")) {
        PaintPin(a);
    } else if (look == QLatin1String("rule")) {
        // Dashes of 2 pixels every 4, in one row at mid-height.
        for (int x = 0; x < o.width; x += 4)
            p.fillRect(x, o.height / 2 - 1, 2, 1, QColor(205, 190, 165));
    } else if (look == QLatin1String("accent")) {
        QLinearGradient g(0, 0, o.width, 0);
        g.setColorAt(0, QColor(217, 154, 78));
        g.setColorAt(1, QColor(217, 154, 78, 0));
        p.fillRect(QRect(2, 1, o.width - 2, 2), g);
    } else if (look == QLatin1String("separator")) {
        PaintSeparator(a);
    } else if (look == QLatin1String("namecap-left") || look == QLatin1String("namecap-right")) {
        PaintNameCap(a, look == QLatin1String("namecap-left"));
    } else if (look == QLatin1String("picture")) {
        p.drawImage((o.width - 48) / 2, (o.height - 48) / 2, Icon(iconPath, 48, true, false));
    } else if (look == QLatin1String("bottom-corner")) {
        PaintBottomCorner(a);
    } else if (look == QLatin1String("hint")) {
        PaintHint(a);
    } else {
        Fail(QStringLiteral("%1: unknown look %2").arg(o.name, look));
    }
    // Ends painting before the image is handed back, as it should not be moved or copied with a
    // painter still active on it.
    p.end();
    return image;
}

} // namespace

// The photo list's pictures in the skin (the program reads them at these
// places): the state icons of a cell, 16 x 18 each at x = 748 + 16 b,
// y = 1398 for bit b = 1 .. 8, dark on white (they are ANDed onto the cell),
// and the 10 x 11 marker of a file outside the album's photos folder at
// (900, 1398).
void PaintPhotoListParts(QImage& skin, const QList<QRect>& taken, const QString& iconFolder)
{
    // These places are fixed, so each picture already in taken is checked against them. The call
    // therefore belongs after all objects are placed.
    const QRect icons(748 + 16, 1398, 8 * 16, 18), marker(900, 1398, 10, 11);
    for (const QRect& r : {icons, marker})
        for (const QRect& other : taken)
            if (other.intersects(r))
                Fail(QStringLiteral("the photo list's pictures overlap a bar picture at %1,%2 %3x%4").arg(other.x()).arg(other.y()).arg(other.width()).arg(other.height()));
    // Transition, animated effect and caption style have no picture of their own here.
    const char* const files[8] = {"027-autoshow-time.svg", nullptr, nullptr, "005-sound.svg",
                                  nullptr, "007-turn-photo.svg", "030-crop.svg", "006-brightness-contrast.svg"};
    QPainter p(&skin);
    p.setRenderHint(QPainter::Antialiasing);
    for (int b = 1; b <= 8; ++b) {
        const QRect cell(748 + 16 * b, 1398, 16, 18);
        p.fillRect(cell, Qt::white);
        // Leaves 14 x 14 pixels of the 16 x 18 cell, the size at which the icons are rendered.
        const QRectF box = QRectF(cell).adjusted(1, 2, -1, -2);
        if (files[b - 1]) {
            QImage icon = RenderSvg(iconFolder + QString::fromLatin1(files[b - 1]), QSize(14, 14));
            // Flattens the icon onto white, since its transparent parts must come out white, which
            // leaves the cell unchanged when ANDed.
            QImage onWhite(icon.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            // The temporary painter ends with this statement, so onWhite is finished before it is
            // drawn into the skin.
            QPainter(&onWhite).drawImage(0, 0, icon);
            p.drawImage(box.topLeft(), onWhite);
            continue;
        }
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(Qt::NoBrush);
        if (b == 2) { // transition: two overlapping frames with an arrow
            p.drawRect(QRectF(box.left() + 0.5, box.top() + 1.5, 8, 7));
            p.setBrush(kInk);
            p.drawRect(QRectF(box.left() + 5.5, box.top() + 5.5, 8, 7));
        } else if (b == 3) { // animated effect: a frame with motion lines
            p.drawRect(QRectF(box.left() + 4.5, box.top() + 2.5, 9, 9));
            p.drawLine(QPointF(box.left(), box.top() + 4), QPointF(box.left() + 3, box.top() + 4));
            p.drawLine(QPointF(box.left(), box.top() + 7), QPointF(box.left() + 3, box.top() + 7));
            p.drawLine(QPointF(box.left(), box.top() + 10), QPointF(box.left() + 3, box.top() + 10));
        } else { // caption style: a letter over a line
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPixelSize(12);
            f.setItalic(true);
            f.setBold(true);
            p.setFont(f);
            p.drawText(box.adjusted(0, -2, 0, -2), Qt::AlignCenter, QStringLiteral("A"));
            p.drawLine(QPointF(box.left() + 1, box.bottom()), QPointF(box.right() - 1, box.bottom()));
        }
    }
    // The marker: a white arrow on a dark corner, pointing out of the cell.
    p.fillRect(marker, QColor(90, 90, 90));
    p.setPen(QPen(Qt::white, 1.2));
    // The shaft runs from (902, 1406.5) up to (907, 1400.5); the next two strokes, 3 pixels each,
    // go left and down from that tip as the head.
    p.drawLine(QPointF(marker.left() + 2, marker.bottom() - 1.5), QPointF(marker.right() - 2, marker.top() + 2.5));
    p.drawLine(QPointF(marker.right() - 2, marker.top() + 2.5), QPointF(marker.right() - 5, marker.top() + 2.5));
    p.drawLine(QPointF(marker.right() - 2, marker.top() + 2.5), QPointF(marker.right() - 2, marker.top() + 5.5));
}

// Reads both descriptions, paints each object's four states into one skin and saves it. Every
// object needs exactly one look and every look an object; a mismatch, a size out of range or an
// overlap goes to Fail before SavePng is reached.
void MakeDesign(const QString& designPath, const QString& looksPath, const QString& outPath)
{
    const QList<DesignObject> objects = ReadDesign(designPath);
    QHash<QString, Look> looks;
    int skinW = 0, skinH = 0;
    for (const Line& line : ReadDescription(looksPath)) {
        const QString where = QStringLiteral("%1:%2").arg(QFileInfo(looksPath).fileName()).arg(line.number);
        // The line "skin <width> <height>" sets the picture's size and may stand anywhere in the
        // file, as painting starts only after all lines are read.
        if (line.fields.value(0) == QLatin1String("skin") && line.fields.size() == 3) {
            skinW = ParseInt(line.fields[1], where);
            skinH = ParseInt(line.fields[2], where);
            continue;
        }
        if (line.fields.size() < 4)
            Fail(where + QStringLiteral(": expected <object> <bar> <look> <icon> [options] | caption"));
        Look look;
        look.bar = line.fields[1];
        look.look = line.fields[2];
        // Icon paths are relative to the folder of the looks table, not to the working folder; "-"
        // means no icon.
        look.icon = line.fields[3] == QLatin1String("-")
                        ? QString()
                        : QFileInfo(QFileInfo(looksPath).absoluteDir(), line.fields[3]).absoluteFilePath();
        for (const QString& option : line.fields.mid(4)) {
            if (option.contains(QLatin1Char('=')))
                look.options.insert(option.section(QLatin1Char('='), 0, 0),
                                    option.section(QLatin1Char('='), 1));
            else
                look.flags.insert(option);
        }
        look.caption = line.note;
        // Names are stored in lower case, so they match the design description in any spelling of
        // case, and two that differ only in case count as the same.
        if (looks.contains(line.fields[0].toLower()))
            Fail(where + QStringLiteral(": %1 twice").arg(line.fields[0]));
        looks.insert(line.fields[0].toLower(), look);
    }
    // Both sizes start at 0, so a missing skin line is caught here as well.
    if (skinW <= 0 || skinH <= 0 || skinW > 4096 || skinH > 8192)
        Fail(looksPath + QStringLiteral(": skin size missing or out of range"));

    QImage skin(skinW, skinH, QImage::Format_RGB32);
    skin.fill(QColor(255, 0, 255)); // unused parts show up plainly
    QList<QRect> taken;
    QSet<QString> seen;
    for (const DesignObject& o : objects) {
        const QString key = o.name.toLower();
        if (!looks.contains(key))
            Fail(QStringLiteral("%1 has no look in %2").arg(o.name, looksPath));
        if (seen.contains(key))
            Fail(QStringLiteral("%1 twice in %2").arg(o.name, designPath));
        seen.insert(key);
        if (o.width <= 0 || o.height <= 0)
            Fail(QStringLiteral("%1 has no size").arg(o.name));
        const Look& look = looks[key];
        // One painter per object, gone at the end of each round. PaintPhotoListParts opens its own
        // on the skin later, and an image takes only one at a time.
        QPainter p(&skin);
        for (int state = 1; state <= 4; ++state) {
            const QRect rect(o.left[state - 1], o.top[state - 1], o.width, o.height);
            if (!skin.rect().contains(rect))
                Fail(QStringLiteral("%1 state %2 lies outside the skin").arg(o.name).arg(state));
            // The first picture at a place stays. If states 1 and 3 have the same rectangle, both
            // show the look of state 1 and state 3 is not painted.
            if (taken.contains(rect))
                continue; // a look shared by several states
            // Anything but an exact match must be fully apart from the pictures already placed, or
            // one would paint over part of another.
            for (const QRect& other : taken)
                if (other.intersects(rect))
                    Fail(QStringLiteral("%1 state %2 overlaps another picture").arg(o.name).arg(state));
            taken.append(rect);
            p.drawImage(rect.topLeft(), PaintState(o, look, state, look.icon));
        }
    }
    // The reverse check: a look left over here is usually a misspelt or removed object name.
    for (auto it = looks.cbegin(); it != looks.cend(); ++it)
        if (!seen.contains(it.key()))
            Fail(QStringLiteral("%1 has a look but is not in %2").arg(it.key(), designPath));
    // The icon folder is found from the looks table: the folder "icons" beside the one that holds
    // the table.
    PaintPhotoListParts(skin, taken, QFileInfo(looksPath).absolutePath() + QStringLiteral("/../icons/"));
    SavePng(skin, outPath);
}

} // namespace artgen
