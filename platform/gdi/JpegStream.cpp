/*
 * Drives libjpeg from a QIODevice and writes the decoded rows into a picture the caller supplies.
 * DecodeJpegStream hooks its own callbacks into the library: FillInput and SkipInput feed it
 * bytes, Progress watches the scan count, and a fatal error jumps through ErrorExit back to the
 * setjmp in DecodeJpegStream, which cleans up. The header is read first, then `target` picks scale
 * and picture, then the rows follow. Warnings do not stop a decode; they are counted and change
 * only the final result.
 */
#include "platform/gdi/JpegStream.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <vector>

namespace gdi {

namespace {

constexpr qint64 kPieceBytes = 64 * 1024;
// After a segment was passed over, the next segment may be passed over too:
// only a little is read ahead then.
constexpr qint64 kAfterSkipBytes = 4 * 1024;
constexpr int kMostScans = 500;

// The library hands back only a pointer to `manager`, which SourceOf casts to the whole Source, so
// `manager` has to stay the first member. The same holds for Errors below.
struct Source {
    jpeg_source_mgr manager{};
    QIODevice* in = nullptr;
    const std::function<bool()>* dropped = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(size_t(kPieceBytes));
    bool skipped = false; // the last segment was passed over
};

struct Errors {
    jpeg_error_mgr manager{};
    std::jmp_buf failed{};
    int warnings = 0;
};

Source& SourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<Source*>(info->src);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    Source& source = SourceOf(info);
    // Asked once per refill, so a stop takes effect at the next read. ERREXIT does not return: it
    // ends in ErrorExit's longjmp.
    if (*source.dropped && (*source.dropped)())
        ERREXIT(info, JERR_INPUT_EOF);
    const qint64 got =
        source.in->read(reinterpret_cast<char*>(source.buffer.data()), source.skipped ? kAfterSkipBytes : kPieceBytes);
    source.skipped = false;
    if (got <= 0) {
        // The data ends early: an end marker lets the decoder finish, the rest grey.
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        source.manager.next_input_byte = source.buffer.data();
        source.manager.bytes_in_buffer = 2;
        return TRUE;
    }
    source.manager.next_input_byte = source.buffer.data();
    source.manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    Source& source = SourceOf(info);
    if (count <= 0)
        return;
    if (size_t(count) <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += count;
        source.manager.bytes_in_buffer -= size_t(count);
        return;
    }
    // Past what the buffer holds: the device moves on, unread.
    const qint64 beyond = qint64(count) - qint64(source.manager.bytes_in_buffer);
    source.manager.bytes_in_buffer = 0;
    source.skipped = true;
    // The device stands just past the buffered bytes, so only the rest is added: with 1000 bytes
    // buffered, a skip of 5000 moves it on by 4000. A length that runs past the end stops at the
    // end, where FillInput then supplies the end marker.
    const qint64 next = source.in->pos() + beyond;
    source.in->seek(std::min(next, source.in->size()));
}

void ErrorExit(j_common_ptr info)
{
    // libjpeg requires that this does not return. The jump runs no destructors on its way, so a
    // callback must not hold an object that needs one when it raises an error.
    std::longjmp(reinterpret_cast<Errors*>(info->err)->failed, 1);
}

void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++reinterpret_cast<Errors*>(info->err)->warnings;
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans)
        ERREXIT1(info, JERR_NOT_COMPILED, 0);
}

} // namespace

JpegStreamResult DecodeJpegStream(QIODevice& in, const std::function<QImage(const JpegStreamHeader&, int*)>& target,
                                  QImage* image, const std::function<bool()>& dropped)
{
    if (!in.seek(0))
        return JpegStreamResult::BadHeader;
    jpeg_decompress_struct info{};
    Errors errors;
    Source source;
    jpeg_progress_mgr progress{};
    // Only what is set before setjmp and not changed after may be relied on after a longjmp.
    volatile bool headerRead = false;
    *image = QImage();
    // Set before jpeg_create_decompress, which may itself fail through error_exit. The zeroed
    // `info` lets the destroy call below cope with a decoder not yet created.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    errors.manager.emit_message = EmitMessage;
    errors.manager.output_message = OutputMessage;
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&info);
        *image = QImage();
        return headerRead ? JpegStreamResult::Failed : JpegStreamResult::BadHeader;
    }
    jpeg_create_decompress(&info);
    source.in = &in;
    source.dropped = &dropped;
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInput;
    source.manager.skip_input_data = SkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    // Set after the create call, which clears these fields.
    info.src = &source.manager;
    progress.progress_monitor = Progress;
    info.progress = &progress;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width < 1 || info.image_height < 1) {
        jpeg_destroy_decompress(&info);
        return JpegStreamResult::BadHeader;
    }
    headerRead = true;
    JpegStreamHeader header;
    header.stored = QSize(int(info.image_width), int(info.image_height));
    header.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    int scale = 1;
    // Decoded straight into the picture handed back, which lives outside this frame.
    *image = target(header, &scale);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        return JpegStreamResult::Refused;
    }
    info.scale_num = 1;
    info.scale_denom = unsigned(scale);
    info.out_color_space = header.cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    // The rows are written without a further check, so the sizes must match exactly: 1001 pixels
    // at scale 4 give 251.
    if (int(info.output_width) != image->width() || int(info.output_height) != image->height()) {
        jpeg_destroy_decompress(&info);
        *image = QImage();
        return JpegStreamResult::Failed;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Read after jpeg_finish_decompress, which may still add warnings on its way to the end
    // marker.
    return errors.warnings > 0 ? JpegStreamResult::Warning : JpegStreamResult::Done;
}

} // namespace gdi
