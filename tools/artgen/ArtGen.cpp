// korvi_artgen: builds the skins and cursors of the programs from the
// sources in data/.
//
//   korvi_artgen buttons <buttons.txt> <out.kxg>
//   korvi_artgen icons   <icons.txt>   <out.kxg> [--sheet <sheet.png>]
//   korvi_artgen addmenu <addmenu.txt> <out.kxg>
//   korvi_artgen cursors <cursors.txt> <out folder/cursors.txt>
//   korvi_artgen design  <default.dgn> <looks.txt> <out.kxg>
//
// Skins are opaque pictures stored as PNG bytes; where a piece needs a mask,
// the mask is a grey picture beside or below it (white = drawn).

#include "BubbleArt.h"
#include "Design.h"
#include "PageViewArt.h"
#include "SetupArt.h"
#include "Raster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace artgen;

namespace {

// Builds pictures for the programs from text descriptions and SVG files, one kind of output for
// each subcommand. main chooses the maker by the first argument and the number of arguments; the
// makers check their input, draw with QPainter and save the result. For icons, ReadIcons checks
// and renders, BuildStrip lays out pictures and masks, and DrawFromStrip reads them back for the
// contact sheet, so these three must agree on the strip's layout. Errors end in Fail, which does
// not return, and the code after each check relies on that; Where adds the file name and line
// number to the message.
QString Where(const QString& path, const Line& line)
{
    return QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(line.number);
}

// A relative name counts from the description's own folder, not from the working directory, so the
// tool can be started anywhere. An absolute name stays as it is.
QString Resolve(const QString& descriptionPath, const QString& file)
{
    return QFileInfo(QFileInfo(descriptionPath).absoluteDir(), file).absoluteFilePath();
}

// ------------------------------------------------------------------ button skin

struct ButtonCell {
    QString name;
    // Top of the cell within the finished skin, in pixels.
    int y = 0;
    bool sunken = false;
    // The inner colour stays invalid when the description has "-" in its place, and DrawButtonCell
    // then leaves out the second line inside the frame.
    QColor frame, inner, faceTop, faceBottom;
};

// Takes the four edges instead of a width and height, so callers can move a single side, as the
// shadows do with the top and bottom.
QPainterPath RoundFrame(qreal left, qreal top, qreal right, qreal bottom, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)), radius, radius);
    return path;
}

// Paints one cell from back to front: background, shadow, face, light and dark edges, inner line,
// frame. Later parts cover earlier ones, so the order matters; the frame comes last and stays
// unbroken.
void DrawButtonCell(QPainter& p, const ButtonCell& c, int w, int h, const QColor& background, qreal radius)
{
    // Saved here and restored at the end, so that the shift and the clipping of one cell do not
    // add up with those of the next.
    p.save();
    p.translate(0, c.y);
    // Keeps everything drawn here from running into the cells above and below in the skin.
    p.setClipRect(0, 0, w, h);
    p.fillRect(0, 0, w, h, background);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame lines run through pixel centres, so straight edges are crisp.
    const qreal bottom = c.sunken ? h - 0.5 : h - 2.5;
    // A raised face ends two pixels higher than a sunken one and leaves that room to its shadow:
    // with h = 24 the bottom is 21.5 against 23.5.
    const QPainterPath outline = RoundFrame(0.5, 0.5, w - 0.5, bottom, radius);
    if (!c.sunken) {
        // Soft shadow below a raised face.
        p.setPen(Qt::NoPen);
        // The wide, faint layer comes first and the narrower, stronger one over it, so the shadow
        // fades outwards. The face then covers all but the strip below it.
        p.setBrush(QColor(60, 45, 30, 22));
        p.drawPath(RoundFrame(0.5, 2.0, w - 0.5, h - 0.5, radius + 1));
        p.setBrush(QColor(60, 45, 30, 40));
        p.drawPath(RoundFrame(0.5, 1.5, w - 0.5, h - 1.5, radius));
    }
    QLinearGradient face(0, 1, 0, bottom);
    face.setColorAt(0, c.faceTop);
    face.setColorAt(1, c.faceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(outline);
    if (c.sunken) {
        // Inner shadow along the top and the left edge, a faint light line at the bottom.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 30, 20, 70), 1));
        p.drawLine(QPointF(2.5, 1.5), QPointF(w - 2.5, 1.5));
        p.setPen(QPen(QColor(40, 30, 20, 35), 1));
        p.drawLine(QPointF(2.5, 2.5), QPointF(w - 2.5, 2.5));
        p.drawLine(QPointF(1.5, 2.5), QPointF(1.5, h - 3.5));
        p.setPen(QPen(QColor(255, 255, 255, 120), 1));
        p.drawLine(QPointF(3.5, h - 1.5), QPointF(w - 3.5, h - 1.5));
    } else {
        // Light edge along the top of a raised face.
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.drawLine(QPointF(3.5, 1.5), QPointF(w - 3.5, 1.5));
    }
    // The line runs one pixel inside the outline on each side, and the radius shrinks by the same
    // pixel, so the two run parallel around the corners.
    if (c.inner.isValid()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.inner, 1));
        p.drawPath(RoundFrame(1.5, 1.5, w - 1.5, bottom - 1, radius - 1));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.frame, 1));
    p.drawPath(outline);
    p.restore();
}

// Reads the whole description before it draws, so the lines may come in any order. If size,
// background or radius is given twice, the last one counts; each cell line adds one more cell.
void MakeButtons(const QString& descriptionPath, const QString& outPath)
{
    int w = 0;
    int h = 0;
    // Radius and background have defaults and may be left out; size and at least one cell may not.
    qreal radius = 4;
    QColor background(212, 208, 200);
    QList<ButtonCell> cells;
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        const QString& key = line.fields.at(0);
        // Key and number of fields are tested together, so a known key with too few or too many
        // fields ends as an unknown line.
        if (key == QLatin1String("size") && line.fields.size() == 3) {
            w = ParseInt(line.fields[1], where);
            h = ParseInt(line.fields[2], where);
        } else if (key == QLatin1String("background") && line.fields.size() == 2) {
            background = ParseColor(line.fields[1], where);
        } else if (key == QLatin1String("radius") && line.fields.size() == 2) {
            radius = ParseInt(line.fields[1], where);
        } else if (key == QLatin1String("cell") && line.fields.size() == 8) {
            ButtonCell c;
            c.name = line.fields[1];
            c.y = ParseInt(line.fields[2], where);
            if (line.fields[3] != QLatin1String("raised") && line.fields[3] != QLatin1String("sunken"))
                Fail(where + QStringLiteral(": look must be raised or sunken"));
            c.sunken = line.fields[3] == QLatin1String("sunken");
            c.frame = ParseColor(line.fields[4], where);
            if (line.fields[5] != QLatin1String("-"))
                c.inner = ParseColor(line.fields[5], where);
            c.faceTop = ParseColor(line.fields[6], where);
            c.faceBottom = ParseColor(line.fields[7], where);
            cells.append(c);
        } else {
            Fail(where + QStringLiteral(": unknown line"));
        }
    }
    // Width and height start at 0, so a missing size line is caught here along with zero or
    // negative sizes.
    if (w <= 0 || h <= 0 || cells.isEmpty())
        Fail(descriptionPath + QStringLiteral(": size and cells are needed"));
    // The skin reaches down to the end of the lowest cell. With h = 24 and cells at 0, 24 and 60
    // it is 84 high, and the gap from 48 to 60 keeps the background colour.
    int total = 0;
    for (const ButtonCell& c : cells)
        total = std::max(total, c.y + h);
    QImage skin(w, total, QImage::Format_RGB32);
    skin.fill(background);
    QPainter p(&skin);
    for (const ButtonCell& c : cells)
        DrawButtonCell(p, c, w, h, background, radius);
    // The painter has to finish with the image before the image is saved.
    p.end();
    SavePng(skin, outPath);
}

// ------------------------------------------------------------------ icon strip

struct StripIcon {
    // Counted from 1; it decides the icon's column in the strip.
    int number = 0;
    QString file;
    QString name;
    bool shadow = true;
    int height = 40;
    QImage picture; // transparent, 40 x height
};

QList<StripIcon> ReadIcons(const QString& descriptionPath)
{
    // The map sorts by number, so the list comes out in the strip's order however the lines are
    // arranged.
    QMap<int, StripIcon> icons;
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        if (line.fields.size() < 3 || line.fields.size() > 4)
            Fail(where + QStringLiteral(": expected <number> <file> shadow|flat [height]"));
        StripIcon icon;
        icon.number = ParseInt(line.fields[0], where);
        icon.file = Resolve(descriptionPath, line.fields[1]);
        // The name is what follows the first dash: "07-open-album.svg" gives "open-album". Without
        // a dash it is empty. Only the contact sheet shows it.
        icon.name = QFileInfo(icon.file).completeBaseName().section(QLatin1Char('-'), 1);
        if (line.fields[2] != QLatin1String("shadow") && line.fields[2] != QLatin1String("flat"))
            Fail(where + QStringLiteral(": shadow or flat"));
        icon.shadow = line.fields[2] == QLatin1String("shadow");
        if (line.fields.size() == 4)
            icon.height = ParseInt(line.fields[3], where);
        // A number below 1 would put the icon left of the strip, since its x is (number - 1) * 40.
        if (icon.number < 1 || icon.height < 1 || icon.height > 400)
            Fail(where + QStringLiteral(": number or height out of range"));
        // Checked before the insert, because the map would replace the earlier icon without a
        // word.
        if (icons.contains(icon.number))
            Fail(where + QStringLiteral(": icon %1 twice").arg(icon.number));
        icons.insert(icon.number, icon);
    }
    // A tall icon keeps its mask in the next column, so that number must stay free.
    for (const StripIcon& icon : icons)
        if (icon.height > 40 && icons.contains(icon.number + 1))
            Fail(QStringLiteral("icon %1 is taller than 40, so icon %2 cannot exist")
                     .arg(icon.number)
                     .arg(icon.number + 1));
    QList<StripIcon> list = icons.values();
    // Rendering starts only when the whole description has passed its checks.
    for (StripIcon& icon : list) {
        icon.picture = RenderSvg(icon.file, QSize(40, icon.height));
        if (icon.shadow)
            icon.picture = WithSoftShadow(icon.picture);
    }
    return list;
}

// Icon n at x = (n - 1) * 40, y = 0; its mask below it (y = 40) when it is at
// most 40 high, else in the next column.
QImage BuildStrip(const QList<StripIcon>& icons)
{
    int columns = 0;
    // Room for a picture of 40 pixels with its mask of 40 below it; only an icon higher than 80
    // makes the strip higher.
    int height = 80;
    for (const StripIcon& icon : icons) {
        // A tall icon counts for two columns: number 5 with a height of 100 fills columns 5 and 6,
        // so the strip is at least 240 wide and 100 high.
        columns = std::max(columns, icon.number + (icon.height > 40 ? 1 : 0));
        height = std::max(height, icon.height);
    }
    QImage strip(columns * 40, height, QImage::Format_RGB32);
    // Black in a mask means not drawn, so numbers without an icon stay invisible.
    strip.fill(Qt::black);
    QPainter p(&strip);
    for (const StripIcon& icon : icons) {
        const int x = (icon.number - 1) * 40;
        p.drawImage(x, 0, OpaquePart(icon.picture));
        // A tall picture covers the rows from 40 on itself, so its mask cannot lie below it. The
        // limit of 40 has to be the same here, in ReadIcons and in DrawFromStrip.
        if (icon.height > 40)
            p.drawImage(x + 40, 0, MaskPart(icon.picture));
        else
            p.drawImage(x, 40, MaskPart(icon.picture));
    }
    p.end();
    return strip;
}

// Lays an icon from the strip over a background through its mask, as the
// programs do.
void DrawFromStrip(QImage& target, int tx, int ty, const QImage& strip, const StripIcon& icon)
{
    const int x = (icon.number - 1) * 40;
    const QPoint mask = icon.height > 40 ? QPoint(x + 40, 0) : QPoint(x, 40);
    // The sheet has room for 40 rows, so only the top of a tall icon is shown.
    const int h = std::min(icon.height, 40);
    for (int y = 0; y < h; ++y) {
        // The rows are written directly, without QPainter's clipping, so parts outside the target
        // must be skipped by hand, here by row and below by column.
        if (ty + y < 0 || ty + y >= target.height())
            continue;
        // Reading the bytes as QRgb relies on 32 bits per pixel; the strip and both targets in
        // this file are Format_RGB32.
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(ty + y));
        const auto* pic = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        const auto* msk = reinterpret_cast<const QRgb*>(strip.constScanLine(mask.y() + y));
        for (int i = 0; i < 40; ++i) {
            if (tx + i < 0 || tx + i >= target.width())
                continue;
            // The mask is grey, so one channel is enough for the weight.
            const int m = qBlue(msk[mask.x() + i]);
            const QRgb s = pic[x + i];
            const QRgb d = row[tx + i];
            // Weighted mean of each channel: m = 255 takes the icon, 0 keeps the target. With 200
            // over 100 and m = 51 it is (200 * 51 + 100 * 204) / 255 = 120.
            row[tx + i] =
                qRgb((qRed(s) * m + qRed(d) * (255 - m)) / 255, (qGreen(s) * m + qGreen(d) * (255 - m)) / 255,
                     (qBlue(s) * m + qBlue(d) * (255 - m)) / 255);
        }
    }
}

// Every icon with its number and name, over a light and a dark background.
QImage BuildContactSheet(const QList<StripIcon>& icons, const QImage& strip)
{
    const int cellW = 150;
    const int cellH = 70;
    const int perRow = 6;
    // Rounds up, so a last row that is only partly filled still gets its place: 13 icons make (13
    // + 5) / 6 = 3 rows.
    const int rows = int((icons.size() + perRow - 1) / perRow);
    QImage sheet(perRow * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(246, 241, 231));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (int i = 0; i < icons.size(); ++i) {
        const int cx = (i % perRow) * cellW;
        const int cy = (i / perRow) * cellH;
        // A dark field of 48 pixels; the icon drawn later at cx + 58 and cy + 8 leaves 4 pixels
        // around it.
        p.fillRect(cx + 54, cy + 4, 48, 48, QColor(40, 36, 32));
        p.setPen(QColor(210, 200, 185));
        p.drawRect(cx + 3, cy + 3, cellW - 7, cellH - 7);
        p.setPen(QColor(60, 50, 40));
        p.drawText(QRect(cx + 4, cy + 53, cellW - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  %2").arg(icons[i].number).arg(icons[i].name));
    }
    // The second loop writes straight into the sheet's rows, so no painter may be open on it then.
    // That is why frames and names get a loop of their own.
    p.end();
    for (int i = 0; i < icons.size(); ++i) {
        const int cx = (i % perRow) * cellW;
        const int cy = (i / perRow) * cellH;
        DrawFromStrip(sheet, cx + 8, cy + 8, strip, icons[i]);
        DrawFromStrip(sheet, cx + 58, cy + 8, strip, icons[i]);
        // Also at 50 % opacity over a mid grey, as the fading icon bar shows them.
        QImage cell(40, 40, QImage::Format_RGB32);
        cell.fill(QColor(128, 128, 128));
        DrawFromStrip(cell, 0, 0, strip, icons[i]);
        // Opened only after the direct writes of this round and closed at its end, before the next
        // round writes again.
        QPainter q(&sheet);
        q.fillRect(cx + 104, cy + 4, 42, 48, QColor(128, 128, 128));
        q.setOpacity(0.5);
        // The icon is first laid over the grey at full strength and the finished cell is then
        // drawn at half strength over the same grey, so the ground stays even and just the icon
        // fades.
        q.drawImage(cx + 105, cy + 8, cell);
    }
    return sheet;
}

// An empty sheet path means that no contact sheet is wanted. The sheet is drawn from the finished
// strip and not from the SVG files, so it also shows mistakes in the layout or the masks.
void MakeIcons(const QString& descriptionPath, const QString& outPath, const QString& sheetPath)
{
    const QList<StripIcon> icons = ReadIcons(descriptionPath);
    // Without icons the strip would have no columns and so no width.
    if (icons.isEmpty())
        Fail(descriptionPath + QStringLiteral(": no icons"));
    const QImage strip = BuildStrip(icons);
    SavePng(strip, outPath);
    if (!sheetPath.isEmpty())
        SavePng(BuildContactSheet(icons, strip), sheetPath);
}

// ------------------------------------------------------------------ add menu

// Columns of the add-menu skin: colour icons, then for the normal and the
// highlighted look the icon mask and the text mask.
constexpr int kIconX = 0, kIconW = 52;
// The columns join without gaps: 52 + 52 = 104, 104 + 268 = 372, 372 + 52 = 424 and 424 + 268 =
// 692, the full width. Changing one width means moving each column to its right.
constexpr int kNormalIconX = 52, kNormalTextX = 104, kTextW = 268;
constexpr int kSelIconX = 372, kSelTextX = 424;
constexpr int kMenuWidth = 692;

// Collects all entries first, since the skin's height depends on the highest row, and then draws
// each row's icon, its two masks and its two texts. Rows may come in any order; a row without an
// entry stays black.
void MakeAddMenu(const QString& descriptionPath, const QString& outPath)
{
    int iconSize = 32;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    int firstHeight = 50;
    int rowHeight = 35;
    struct Entry {
        int row;
        QString icon;
        QString text;
    };
    QList<Entry> entries;
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        const QString& key = line.fields.at(0);
        if (key == QLatin1String("iconsize") && line.fields.size() == 2) {
            iconSize = ParseInt(line.fields[1], where);
        } else if (key == QLatin1String("rows") && line.fields.size() == 3) {
            firstHeight = ParseInt(line.fields[1], where);
            rowHeight = ParseInt(line.fields[2], where);
        } else if (key == QLatin1String("font") && line.fields.size() >= 3) {
            font.setPixelSize(ParseInt(line.fields[1], where));
            // A family name may contain spaces, so the remaining fields are put together again, as
            // in "font 13 DejaVu Sans".
            font.setFamily(QStringList(line.fields.mid(2)).join(QLatin1Char(' ')));
        } else if (key == QLatin1String("entry") && line.fields.size() == 3 && !line.note.isEmpty()) {
            // The visible text comes from the line's note and not from its fields; an entry
            // without a note is refused as an unknown line.
            entries.append(
                {ParseInt(line.fields[1], where), Resolve(descriptionPath, line.fields[2]), line.note});
        } else {
            Fail(where + QStringLiteral(": unknown line"));
        }
    }
    int rows = 0;
    for (const Entry& e : entries)
        rows = std::max(rows, e.row + 1);
    // The first row has a height of its own. With the defaults of 50 and 35, four rows need 50 + 3
    // * 35 = 155 pixels.
    const int height = firstHeight + std::max(0, rows - 1) * rowHeight;
    QImage skin(kMenuWidth, height, QImage::Format_RGB32);
    skin.fill(Qt::black);
    QPainter p(&skin);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    for (const Entry& e : entries) {
        if (e.row < 0)
            Fail(descriptionPath + QStringLiteral(": negative row"));
        // Row 0 starts at the top and the others follow below the taller first row: with the
        // defaults, row 2 starts at 50 + 35 = 85.
        const int top = e.row == 0 ? 0 : firstHeight + (e.row - 1) * rowHeight;
        const int h = e.row == 0 ? firstHeight : rowHeight;
        // Icon, centred in its 52-pixel column, with its mask for both looks.
        QImage cell(kIconW, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds arbitrary bytes, so it has to be cleared before the icon is drawn on
        // it.
        cell.fill(Qt::transparent);
        {
            // The block ends this painter before the cell is read for its shadow.
            QPainter c(&cell);
            c.drawImage((kIconW - iconSize) / 2, (h - iconSize) / 2,
                        RenderSvg(e.icon, QSize(iconSize, iconSize)));
        }
        // The shadow is added to the whole cell and not to the bare icon, so it can spread into
        // the margin around the icon.
        cell = WithSoftShadow(cell, 0.3);
        p.drawImage(kIconX, top, OpaquePart(cell));
        const QImage mask = MaskPart(cell);
        // Both looks use the same mask.
        p.drawImage(kNormalIconX, top, mask);
        p.drawImage(kSelIconX, top, mask);
        // Text masks: white text on black, vertically centred.
        for (int x : {kNormalTextX, kSelTextX}) {
            // The smoothed edges of the letters come out grey and so count as partial weight in
            // the mask.
            p.setPen(Qt::white);
            p.drawText(QRect(x + 4, top, kTextW - 8, h), Qt::AlignLeft | Qt::AlignVCenter, e.text);
        }
    }
    p.end();
    SavePng(skin, outPath);
}

// ------------------------------------------------------------------ cursors

// Each cursor becomes <name>.cur (PNG bytes with transparency, the hot spot
// also kept as the texts HotX and HotY); the list file names them all with
// their hot spots: "<file> <hotX> <hotY>".
// Every SVG picture of a folder as a PNG picture of its own size, under the
// same name in the output folder.
void MakePictures(const QString& sourceFolder, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    const QDir source(sourceFolder);
    for (const QString& name : source.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        const QString path = source.filePath(name);
        // The size is the one the SVG itself states. A file that cannot be read as SVG has an
        // empty size too and stops at the check below.
        const QSize size = QSvgRenderer(path).defaultSize();
        if (size.isEmpty())
            Fail(QStringLiteral("%1 has no size").arg(path));
        SavePng(RenderSvg(path, size), QDir(outFolder).filePath(QFileInfo(name).completeBaseName() + ".png"));
    }
}

// Folder objects: every description is copied, and the picture it names is
// painted from the SVG of the same base name, twice as wide as the object:
// the object on the left, its mask (blue = weight of the object) on the right.
void MakeFolderObjects(const QString& sourceFolder, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    const QDir source(sourceFolder);
    const QStringList descriptions = source.entryList({QStringLiteral("*.kfd")}, QDir::Files, QDir::Name);
    // A wrong source folder shows itself here instead of giving an empty result.
    if (descriptions.isEmpty())
        Fail(sourceFolder + QStringLiteral(": no folder objects"));
    for (const QString& name : descriptions) {
        QFile in(source.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("cannot read %1").arg(in.fileName()));
        // The bytes are kept as read, so the copy written below equals the source, line ends
        // included.
        const QByteArray bytes = in.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() < 4)
            Fail(name + QStringLiteral(": a folder object has at least four lines"));
        // Splitting at the line feed leaves a carriage return at the end of lines from Windows
        // files; trimmed takes it off the file name.
        const QString picture = QString::fromUtf8(lines[1]).trimmed();
        // A description naming "tree.bmp" is painted from "tree.svg" beside it.
        const QString svg = source.filePath(QFileInfo(picture).completeBaseName() + QStringLiteral(".svg"));
        const QSize size = QSvgRenderer(svg).defaultSize();
        if (size.isEmpty())
            Fail(QStringLiteral("%1 has no size").arg(svg));
        const QImage drawn = RenderSvg(svg, size);
        QImage both(size.width() * 2, size.height(), QImage::Format_RGB32);
        QPainter painter(&both);
        painter.drawImage(0, 0, OpaquePart(drawn));
        painter.drawImage(size.width(), 0, MaskPart(drawn));
        painter.end();
        // QSaveFile puts the new file in place only at commit, so a failed run leaves an older
        // picture as it was.
        QSaveFile bmp(QDir(outFolder).filePath(picture));
        // The format is stated, so the picture is written as BMP whatever ending its name has.
        if (!bmp.open(QIODevice::WriteOnly) || !both.save(&bmp, "BMP") || !bmp.commit())
            Fail(QStringLiteral("cannot write %1").arg(bmp.fileName()));
        QSaveFile copy(QDir(outFolder).filePath(name));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
            Fail(QStringLiteral("cannot write %1").arg(copy.fileName()));
    }
}

void MakeCursors(const QString& descriptionPath, const QString& outListPath)
{
    // The cursors go into the folder of the list file, and the list names them without a path.
    const QDir outDir = QFileInfo(outListPath).absoluteDir();
    QByteArray list = "# cursor file, hot spot x, hot spot y\n";
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        if (line.fields.size() != 5)
            Fail(where + QStringLiteral(": expected <name> <svg> <size> <hotX> <hotY>"));
        const QString name = line.fields[0];
        const int size = ParseInt(line.fields[2], where);
        const int hotX = ParseInt(line.fields[3], where);
        const int hotY = ParseInt(line.fields[4], where);
        // The hot spot is a pixel of the picture, counted from 0: with a size of 32 both
        // coordinates run from 0 to 31.
        if (size < 8 || size > 128 || hotX < 0 || hotY < 0 || hotX >= size || hotY >= size)
            Fail(where + QStringLiteral(": size or hot spot out of range"));
        QImage cursor = RenderSvg(Resolve(descriptionPath, line.fields[1]), QSize(size, size))
                            .convertToFormat(QImage::Format_ARGB32);
        // Texts set on the image are saved in the PNG, so they have to be there before SavePng.
        cursor.setText(QStringLiteral("HotX"), QString::number(hotX));
        cursor.setText(QStringLiteral("HotY"), QString::number(hotY));
        const QString file = name + QStringLiteral(".cur");
        SavePng(cursor, outDir.filePath(file));
        list += QStringLiteral("%1 %2 %3\n").arg(file).arg(hotX).arg(hotY).toUtf8();
    }
    // Written after the loop, so the list is replaced only when every cursor it names has been
    // saved.
    QSaveFile out(outListPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size() || !out.commit())
        Fail(QStringLiteral("cannot write %1").arg(outListPath));
}

// The product's icon for the desktop's icon theme: PNGs at the sizes the
// theme looks for, and the SVG itself for any other size, laid out as the
// theme's folders: hicolor/<size>x<size>/apps/<name>.png,
// hicolor/scalable/apps/<name>.svg.
void MakeAppIcons(const QString& svg, const QString& name, const QString& outFolder)
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The %2 stands there twice and one arg call fills both places: 48 gives
        // "hicolor/48x48/apps".
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(outFolder).arg(size);
        QDir().mkpath(folder);
        SavePng(RenderSvg(svg, QSize(size, size)), folder + u'/' + name + QStringLiteral(".png"));
    }
    const QString scalable = outFolder + QStringLiteral("/hicolor/scalable/apps");
    QDir().mkpath(scalable);
    const QString target = scalable + u'/' + name + QStringLiteral(".svg");
    // QFile::copy does not overwrite, so the icon of an earlier run has to go first. When there is
    // none, remove just returns false.
    QFile::remove(target);
    if (!QFile::copy(svg, target))
        Fail(QStringLiteral("cannot write %1").arg(target));
}

// May be marked noreturn because Fail does not come back; main counts on this when it goes on to
// read args[1].
[[noreturn]] void Usage()
{
    Fail(QStringLiteral("usage: korvi_artgen buttons|icons|addmenu|cursors <description> <output> "
                        "| pictures <svg folder> <output folder> "
                        "| appicons <svg> <icon name> <output folder> "
                        "| fldobjs <source folder> <output folder> "
                        "| design <default.dgn> <looks.txt> <output> "
                        "[--sheet <png>]"));
}

} // namespace

// Keeps the build log quiet: the offscreen platform's note about a missing
// runtime folder says nothing about the artwork.

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, which chooses its platform when it is constructed.
    artgen::StartOffscreen();
    // Needed although no window opens: fonts and text drawing work only with a QGuiApplication.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's name, the subcommand and two paths are the least that any subcommand needs.
    if (args.size() < 4)
        Usage();
    const QString& what = args[1];
    // Each branch asks for its exact number of arguments. What fits none of them goes to the three
    // Run functions in turn, which do their work inside the condition and return whether the
    // arguments were theirs; their empty branches are therefore complete. Only when all three
    // decline does Usage follow.
    if (what == QLatin1String("buttons") && args.size() == 4)
        MakeButtons(args[2], args[3]);
    else if (what == QLatin1String("icons") && args.size() == 4)
        MakeIcons(args[2], args[3], QString());
    else if (what == QLatin1String("icons") && args.size() == 6 && args[4] == QLatin1String("--sheet"))
        MakeIcons(args[2], args[3], args[5]);
    else if (what == QLatin1String("addmenu") && args.size() == 4)
        MakeAddMenu(args[2], args[3]);
    else if (what == QLatin1String("cursors") && args.size() == 4)
        MakeCursors(args[2], args[3]);
    else if (what == QLatin1String("pictures") && args.size() == 4)
        MakePictures(args[2], args[3]);
    else if (what == QLatin1String("appicons") && args.size() == 5)
        MakeAppIcons(args[2], args[3], args[4]);
    else if (what == QLatin1String("fldobjs") && args.size() == 4)
        MakeFolderObjects(args[2], args[3]);
    else if (what == QLatin1String("design") && args.size() == 5)
        MakeDesign(args[2], args[3], args[4]);
    else if (RunBubbleArt(args)) {
    } else if (RunPageViewArt(args)) {
    } else if (RunSetupArt(args)) {
    } else
        Usage();
    // Reached only after success, since errors end in Fail.
    return 0;
}
