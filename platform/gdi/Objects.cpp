// Objects, device contexts and their state.
#include "platform/gdi/GdiInternal.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <unordered_set>
#include <vector>

namespace gdi {

namespace {

// The addresses of the objects that still exist. A handle is looked up here before it is followed,
// so a stale pointer is refused without touching its memory.
std::unordered_set<const GdiObject*>& LiveObjects()
{
    static std::unordered_set<const GdiObject*> live;
    return live;
}

std::unordered_set<const Dc*>& LiveDcs()
{
    static std::unordered_set<const Dc*> live;
    return live;
}

// Registers an object and marks it as stock, after which Release and Delete leave it alone.
template <typename T> T* Stock(T* object)
{
    ObjectTable::Register(object);
    ObjectTable::MakeStock(object);
    return object;
}

LOGFONT DefaultGuiFont()
{
    LOGFONT lf;
    // A negative height asks for the height of the characters rather than of the line: 11 pixels
    // at 96 dpi are about 8 points.
    lf.lfHeight = -11;
    lf.lfFaceName = QStringLiteral("MS Sans Serif");
    return lf;
}

// Replaces what a context holds in one slot, keeping the reference counts right.
template <typename T> T* Swap(T*& slot, T* object)
{
    // Retain comes before Release, so that putting the object already in the slot there again
    // cannot drop its count to zero in between. Release may free `previous` if it was deleted
    // earlier and this slot held it last, so the result may be compared or tested with
    // IsValidObject, but not followed blindly.
    T* previous = slot;
    ObjectTable::Retain(object);
    slot = object;
    if (previous)
        ObjectTable::Release(previous);
    return previous;
}

} // namespace

// ---------------------------------------------------------------- object table

void ObjectTable::Live(GdiObject* object, bool live)
{
    if (live)
        LiveObjects().insert(object);
    else
        LiveObjects().erase(object);
}

// True while the memory exists, even after DeleteObject, as long as a context still holds the
// object. Reference counting goes by this test; calls that take a handle go by IsLive.
bool ObjectTable::IsAlive(const GdiObject* object)
{
    return object && LiveObjects().count(object) != 0;
}

bool ObjectTable::IsLive(const GdiObject* object)
{
    // The lookup has to come first: `deleted_` may be read only from an object known to exist.
    return IsAlive(object) && !object->deleted_;
}

void ObjectTable::Retain(GdiObject* object)
{
    if (IsAlive(object))
        ++object->refs_;
}

void ObjectTable::Release(GdiObject* object)
{
    if (!IsAlive(object) || object->stock_)
        return;
    // The address leaves the set before the memory goes, so later lookups of the handle fail.
    if (--object->refs_ <= 0) {
        Live(object, false);
        delete object;
    }
}

bool ObjectTable::Delete(GdiObject* object)
{
    if (!IsLive(object))
        return false;
    // Deleting a stock object reports success and changes nothing.
    if (object->stock_)
        return true;
    // From here on IsLive refuses the handle, so a second Delete returns false and gives up no
    // second reference. An object that contexts still hold stays in memory, and they go on drawing
    // with it, until the last of them swaps it out or is destroyed.
    object->deleted_ = true;
    Release(object);
    return true;
}

bool IsValidObject(HGDIOBJ object)
{
    return ObjectTable::IsLive(object);
}

bool DeleteObject(HGDIOBJ object)
{
    return ObjectTable::Delete(object);
}

// The first call makes the whole set, whichever index it asks for; later calls return the same
// pointers. An unknown index gives null.
HGDIOBJ GetStockObject(int index)
{
    static HBRUSH white = Stock(new Brush(BS_SOLID, RGB(255, 255, 255)));
    static HBRUSH ltgray = Stock(new Brush(BS_SOLID, RGB(192, 192, 192)));
    static HBRUSH gray = Stock(new Brush(BS_SOLID, RGB(128, 128, 128)));
    static HBRUSH dkgray = Stock(new Brush(BS_SOLID, RGB(64, 64, 64)));
    static HBRUSH black = Stock(new Brush(BS_SOLID, RGB(0, 0, 0)));
    static HBRUSH nullBrush = Stock(new Brush(BS_NULL, 0));
    static HPEN whitePen = Stock(new Pen(PS_SOLID, 1, RGB(255, 255, 255)));
    static HPEN blackPen = Stock(new Pen(PS_SOLID, 1, 0));
    static HPEN nullPen = Stock(new Pen(PS_NULL, 1, 0));
    static HFONT guiFont = Stock(new Font(DefaultGuiFont()));
    // A single opaque black pixel, which a context holds until a real bitmap is selected.
    static HBITMAP bitmap = Stock(new Bitmap([] {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(0xFF000000u);
        return one;
    }()));
    switch (index) {
    case WHITE_BRUSH: return white;
    case LTGRAY_BRUSH: return ltgray;
    case GRAY_BRUSH: return gray;
    case DKGRAY_BRUSH: return dkgray;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return nullBrush;
    case WHITE_PEN: return whitePen;
    case BLACK_PEN: return blackPen;
    case NULL_PEN: return nullPen;
    case DEFAULT_GUI_FONT: return guiFont;
    case DEFAULT_BITMAP: return bitmap;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- device contexts

Dc::Dc()
{
    // Fills every slot at the start. SelectObject only exchanges one object for another, so
    // Surface and DrawableRegion can follow `bitmap` without a null check.
    Swap(bitmap, static_cast<HBITMAP>(GetStockObject(DEFAULT_BITMAP)));
    Swap(pen, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    Swap(brush, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Swap(font, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

// Gives back the four references; an object deleted while selected here is freed now if no other
// context holds it.
Dc::~Dc()
{
    ObjectTable::Release(bitmap);
    ObjectTable::Release(pen);
    ObjectTable::Release(brush);
    ObjectTable::Release(font);
}

// The bitmap's own image, not a copy: contexts that have the same bitmap selected draw on the same
// pixels.
QImage& Dc::Surface() const
{
    return bitmap->image;
}

QRegion Dc::DrawableRegion() const
{
    // A clip may reach past the bitmap, so it is cut to it: on a bitmap 100 wide, a clip over
    // columns 80 to 199 leaves 80 to 99.
    const QRegion bounds(bitmap->image.rect());
    return hasClip ? clip.intersected(bounds) : bounds;
}

Dc* LiveDc(HDC dc)
{
    return dc && LiveDcs().count(dc) ? dc : nullptr;
}

bool IsValidDC(HDC dc)
{
    return LiveDc(dc) != nullptr;
}

// The context passed in is ignored. The new one starts on the stock bitmap of one pixel, so a
// bitmap has to be selected before larger drawing shows. DeleteDC ends its life.
HDC CreateCompatibleDC(HDC)
{
    Dc* dc = new Dc;
    LiveDcs().insert(dc);
    return dc;
}

HDC CreateBitmapDC(HBITMAP bitmap)
{
    // Checked before the context is made; otherwise a refused bitmap would leave a context on the
    // one-pixel stock bitmap.
    if (!ObjectTable::IsLive(bitmap) || bitmap->Kind() != ObjectKind::Bitmap)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    return dc;
}

bool DeleteDC(HDC dc)
{
    if (!LiveDc(dc))
        return false;
    // Taken out of the set first, so the handle is refused from here on and a second DeleteDC
    // returns false.
    LiveDcs().erase(dc);
    delete dc;
    return true;
}

// The kind of the object decides which slot it goes into. Except for a region, the result is the
// object that was there, which callers usually select again when they are done.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!LiveDc(dc) || !ObjectTable::IsLive(object))
        return nullptr;
    switch (object->Kind()) {
    case ObjectKind::Bitmap: return Swap(dc->bitmap, static_cast<HBITMAP>(object));
    case ObjectKind::Pen: return Swap(dc->pen, static_cast<HPEN>(object));
    case ObjectKind::Brush: return Swap(dc->brush, static_cast<HBRUSH>(object));
    case ObjectKind::Font: return Swap(dc->font, static_cast<HFONT>(object));
    case ObjectKind::Region:
        // Like the classic call: the clip becomes a copy; the result is a region code.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, int type)
{
    if (!LiveDc(dc))
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
    }
}

namespace {
// Shared by the setters below: stores `value` through the member pointer and returns what was
// there, or `failure` for a context that is not live. T is deduced from the member, the value and
// the failure alike, so all must have exactly the same type.
template <typename T> T SetState(HDC dc, T Dc::*member, T value, T failure)
{
    if (!LiveDc(dc))
        return failure;
    T previous = dc->*member;
    dc->*member = value;
    return previous;
}
template <typename T> T GetState(HDC dc, T Dc::*member, T failure)
{
    return LiveDc(dc) ? dc->*member : failure;
}
} // namespace

// The mask keeps a stored colour to 24 bits, so a returned colour cannot be mistaken for
// CLR_INVALID.
COLORREF SetTextColor(HDC dc, COLORREF color) { return SetState(dc, &Dc::textColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return GetState(dc, &Dc::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return SetState(dc, &Dc::bkColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return GetState(dc, &Dc::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode)
{
    // An unknown mode leaves the state as it was. Zero can stand for failure here and in the mode
    // setters below because the valid modes start at 1.
    return mode == TRANSPARENT || mode == OPAQUE ? SetState(dc, &Dc::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC dc) { return GetState(dc, &Dc::bkMode, 0); }

int SetStretchBltMode(HDC dc, int mode)
{
    return mode >= BLACKONWHITE && mode <= HALFTONE ? SetState(dc, &Dc::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC dc) { return GetState(dc, &Dc::stretchMode, 0); }

int SetROP2(HDC dc, int mode)
{
    // The range test relies on the sixteen R2 codes being consecutive. DcPainter reads the mode
    // when it is constructed, so a change does not reach a painter already at work.
    return mode >= R2_BLACK && mode <= R2_WHITE ? SetState(dc, &Dc::rop2, mode, 0) : 0;
}
int GetROP2(HDC dc) { return GetState(dc, &Dc::rop2, 0); }

int SetPolyFillMode(HDC dc, int mode)
{
    return mode == ALTERNATE || mode == WINDING ? SetState(dc, &Dc::polyFillMode, mode, 0) : 0;
}

UINT SetTextAlign(HDC dc, UINT align)
{
    // The cast gives the failure value the type of the member, as SetState's deduction needs.
    return SetState(dc, &Dc::textAlign, align, UINT(0xFFFFFFFF));
}

bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    if (!LiveDc(dc))
        return false;
    if (previous)
        *previous = dc->brushOrigin;
    dc->brushOrigin = POINT{x, y};
    return true;
}

int GetDeviceCaps(HDC, int index)
{
    // Used when there is no application object or no primary screen.
    QSize screen(1024, 768);
    if (qGuiApp)
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->size();
    switch (index) {
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return screen.width();
    case VERTRES: return screen.height();
    // Millimetres at the fixed 96 dpi, 25.4 / 96 for each pixel, in whole numbers: 1920 pixels
    // give 508. Multiplying before dividing keeps the precision.
    case HORZSIZE: return screen.width() * 254 / 960;
    case VERTSIZE: return screen.height() * 254 / 960;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------- bitmaps

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

// The memory of large surfaces that were let go of, kept for the next surface
// of about the same size (turning a photo lets go of one and asks for one of
// the same size): fresh memory is cleared by the system page by page on first
// touch, which costs more than the drawing that follows. At most kKeep bytes
// are kept, the blocks let go of last; a block not asked for again within
// kIdle goes back to the system at the next request or return, so memory kept
// for one piece of work does not stay with the program after it.
class SpareBlocks {
public:
    using Clock = std::chrono::steady_clock;
    // `bytes` is the full mapped size, which may exceed what the current image needs, so that Free
    // unmaps the whole block.
    struct Block {
        void* memory;
        size_t bytes;
        Clock::time_point given{}; // when it was let go of
    };
    static SpareBlocks& Instance()
    {
        static SpareBlocks* spares = new SpareBlocks; // outlives every surface
        return *spares;
    }
    // A kept block of at least `bytes` and at most a quarter more, else a new one.
    Block* Take(size_t bytes)
    {
        // Blocks to unmap are collected under the lock and freed after it, so that other threads
        // do not wait for the system calls.
        std::vector<Block*> freed;
        Block* block = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Done before the search, so a block idle for too long is dropped even if it would
            // have fitted.
            LetGoOfIdle(Clock::now(), freed);
            auto best = blocks_.end();
            // Picks the smallest block that fits: for 40 MB, blocks from 40 to 50 MB qualify, and
            // 42 wins over 48. The upper limit keeps a small picture from tying up a large block.
            for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
                if ((*it)->bytes >= bytes && (*it)->bytes <= bytes + bytes / 4 &&
                    (best == blocks_.end() || (*it)->bytes < (*best)->bytes))
                    best = it;
            if (best != blocks_.end()) {
                block = *best;
                kept_ -= block->bytes;
                blocks_.erase(best);
            }
        }
        Free(freed);
        // Null when the system has no memory to give. A reused block still holds its old pixels.
        return block ? block : Allocate(bytes);
    }
    void Give(Block* block)
    {
        std::vector<Block*> freed;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            block->given = Clock::now();
            blocks_.push_back(block);
            kept_ += block->bytes;
            // With 100 MB kept, a returned block of 40 MB makes 140, so the oldest go until at
            // most 128 remain. A block larger than the limit pushes out the others and then
            // itself. As `kept_` is the sum of the listed sizes, the loop ends by the time the
            // list is empty.
            while (kept_ > kKeep) {
                freed.push_back(blocks_.front());
                kept_ -= blocks_.front()->bytes;
                blocks_.erase(blocks_.begin());
            }
            // `block` may already be in `freed`, but its time can still be read because nothing is
            // released before Free below.
            LetGoOfIdle(block->given, freed);
        }
        Free(freed);
    }

private:
    static constexpr size_t kKeep = 128 * 1024 * 1024;
    static constexpr Clock::duration kIdle = std::chrono::seconds(2);

    // Blocks on huge-page boundaries, mapped and unmapped on their own, so
    // that a block let go of leaves the program's memory at once.
    static Block* Allocate(size_t bytes)
    {
        // One huge page more than needed leaves room to align. If 4 MB are wanted and the area
        // starts at 5 MB, it runs to 11; the block becomes 6 to 10, and the ends 5 to 6 and 10 to
        // 11 are unmapped. `bytes` must be a multiple of the page size, which NewPictureImage sees
        // to by rounding up.
        const size_t mapped = bytes + kHugePage;
        void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            return nullptr;
        const uintptr_t start = reinterpret_cast<uintptr_t>(area);
        const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            munmap(area, aligned - start);
        if (const uintptr_t end = start + mapped; end > aligned + bytes)
            munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
        void* memory = reinterpret_cast<void*>(aligned);
        madvise(memory, bytes, MADV_HUGEPAGE); // a hint: without huge pages it works the same
        return new Block{memory, bytes};
    }
    static void Free(const std::vector<Block*>& blocks)
    {
        for (Block* b : blocks) {
            munmap(b->memory, b->bytes);
            delete b;
        }
    }
    // Moves the blocks let go of before now - kIdle to `freed`.
    void LetGoOfIdle(Clock::time_point now, std::vector<Block*>& freed)
    {
        // The list is in order of return, so the first block that is still recent ends the search.
        while (!blocks_.empty() && now - blocks_.front()->given > kIdle) {
            freed.push_back(blocks_.front());
            kept_ -= blocks_.front()->bytes;
            blocks_.erase(blocks_.begin());
        }
    }

    // Guards the list and its total. The last copy of an image may go away on any thread, and Give
    // runs there.
    std::mutex mutex_;
    std::vector<Block*> blocks_; // oldest first
    // The sum of `bytes` over `blocks_`; each insertion and removal has to adjust it.
    size_t kept_ = 0;
};

} // namespace

// Applies the surface limit on top of the one in NewPictureImage; a null image means refused or
// out of memory.
QImage NewSurfaceImage(int width, int height)
{
    return SurfaceSizeAllowed(width, height) ? NewPictureImage(width, height) : QImage();
}

// The pixels come back uninitialised, or with those of an earlier picture, so the caller has to
// write each of them.
QImage NewPictureImage(int width, int height)
{
    if (!PixelCountAllowed(width, height))
        return QImage();
    // Widened before multiplying: 30000 by 30000 pixels take 3.6 billion bytes, more than an int
    // holds.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // Below 4 MB an ordinary image does: 1000 by 1000 pixels take 4,000,000 bytes and stay here,
    // while 1200 by 1000 take 4,800,000 and get a block of three huge pages, 6 MB.
    if (bytes < 2 * kHugePage)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    SpareBlocks::Block* block = SpareBlocks::Instance().Take(rounded);
    if (!block)
        return QImage();
    // The image only borrows the block. Qt calls the function when the last copy sharing these
    // pixels goes, and that returns the block to the spares.
    return QImage(
        static_cast<uchar*>(block->memory), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* b) { SpareBlocks::Instance().Give(static_cast<SpareBlocks::Block*>(b)); }, block);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    return CreateFilledBitmap(width, height, 0);
}

HBITMAP CreateFilledBitmap(int width, int height, COLORREF color)
{
    if (!SurfaceSizeAllowed(width, height))
        return nullptr;
    QImage image = NewSurfaceImage(width, height);
    if (image.isNull())
        return nullptr;
    // Needed even for black, since the memory may hold an earlier picture.
    image.fill(ColorToPixel(color));
    return ObjectTable::Register(new Bitmap(std::move(image)));
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull() || !SurfaceSizeAllowed(image.width(), image.height()))
        return nullptr;
    // An image already in the right format is shared, not copied, until one side is written to;
    // others are converted.
    QImage surface = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (surface.isNull())
        return nullptr;
    return ObjectTable::Register(new Bitmap(std::move(surface)));
}

bool GetBitmapSize(HBITMAP bitmap, SIZE* size)
{
    if (!ObjectTable::IsLive(bitmap) || bitmap->Kind() != ObjectKind::Bitmap || !size)
        return false;
    *size = SIZE{bitmap->image.width(), bitmap->image.height()};
    return true;
}

// ---------------------------------------------------------------- pens and brushes

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // A negative width counts as 0.
    return ObjectTable::Register(new Pen(style, std::max(0, width), color & 0xFFFFFF));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return ObjectTable::Register(new Brush(BS_SOLID, color & 0xFFFFFF));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return ObjectTable::Register(new Brush(BS_HATCHED, color & 0xFFFFFF, hatch));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    if (!ObjectTable::IsLive(bitmap) || bitmap->Kind() != ObjectKind::Bitmap)
        return nullptr;
    Brush* brush = new Brush(BS_PATTERN, 0);
    // A copy of its own, so that later drawing on the bitmap, or deleting it, does not change the
    // brush.
    brush->pattern = bitmap->image.copy();
    return ObjectTable::Register(brush);
}

// ---------------------------------------------------------------- painter

DcPainter::DcPainter(Dc& dc) : painter_(&dc.Surface())
{
    // Without a clip the painter is bounded by the image alone. Clip and mode are taken over once,
    // here.
    if (dc.hasClip)
        painter_.setClipRegion(dc.clip);
    // The pen is Qt's source and the surface its destination. The negated codes are spread over
    // both: R2_NOTMASKPEN, not (pen and surface), becomes not pen or not surface.
    switch (dc.rop2) {
    case R2_BLACK: painter_.setCompositionMode(QPainter::RasterOp_ClearDestination); break;
    case R2_NOTMERGEPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination); break;
    case R2_MASKNOTPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination); break;
    case R2_NOTCOPYPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSource); break;
    case R2_MASKPENNOT: painter_.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination); break;
    case R2_NOT: painter_.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case R2_XORPEN: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_NOTMASKPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSourceOrNotDestination); break;
    case R2_MASKPEN: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case R2_NOTXORPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    // Qt has no mode that leaves the surface alone, so a flag records that nothing is to be
    // painted.
    case R2_NOP: paint_ = false; break;
    case R2_MERGENOTPEN: painter_.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination); break;
    case R2_MERGEPENNOT: painter_.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination); break;
    case R2_MERGEPEN: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case R2_WHITE: painter_.setCompositionMode(QPainter::RasterOp_SetDestination); break;
    // Also takes R2_COPYPEN, the plain case: the source replaces the surface without blending.
    default: painter_.setCompositionMode(QPainter::CompositionMode_Source); break;
    }
}

} // namespace gdi
