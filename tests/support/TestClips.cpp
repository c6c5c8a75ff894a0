/*
 * Makes small video and sound files for tests with GStreamer pipelines, and a silent WAV byte by
 * byte. For a clip, a probe between source and encoder paints the running frame number into each
 * picture as a row of black and white blocks. FrameNumber reads that number back from a decoded
 * picture, so painter and reader must agree on Bits and on the band's rows. Clips and tones share
 * the steps of launching a pipeline and running it to its end; music tags are added once the file
 * is finished.
 */
#include "support/TestClips.h"

#include <gst/gst.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace testclips {

namespace {

// Ten bits tell the frames 0 to 1023 apart; frame 1024 reads as 0 again.
constexpr int Bits = 10;

// The band of the frame number: rows from 1/8 to 1/8 + 1/6 of the height,
// ten blocks across the whole width.
int BandTop(int height)
{
    return height / 8;
}
// The row returned is the first one below the band: at height 240 the band is rows 30 to 69, as 30
// + 40 = 70.
int BandBottom(int height)
{
    return height / 8 + height / 6;
}

// Lives in MakeClip and reaches the probe as a bare pointer, so it must outlast the run. The count
// is both the next number to paint and the number of frames painted.
struct Stamp {
    int width = 0;
    int height = 0;
    int count = 0;
};

// Paints the frame number into an I420 frame.
GstPadProbeReturn StampFrame(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* stamp = static_cast<Stamp*>(data);
    // This takes over the old reference and may return a copy, so the result must go back into the
    // probe info, or the pipeline would carry on with a buffer it no longer owns.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE))
        return GST_PAD_PROBE_OK;
    const int w = stamp->width;
    const int h = stamp->height;
    const int n = stamp->count++;
    guint8* y = map.data;
    // The two colour planes follow the brightness plane at half its width and height: at 320 x
    // 240, u starts at byte 76800 and v at 96000.
    guint8* u = y + w * h;
    guint8* v = u + (w / 2) * (h / 2);
    for (int row = BandTop(h); row < BandBottom(h); ++row)
        for (int x = 0; x < w; ++x) {
            // The highest bit is leftmost. At w = 320 a block is 32 pixels wide: x = 0 gives bit
            // 9, and x = 319 gives 9 - 3190 / 320 = 0.
            const int bit = Bits - 1 - x * Bits / w;
            // White and black of video range with neutral colour keep the blocks well on either
            // side of FrameNumber's threshold, even after lossy encoding.
            y[row * w + x] = (n >> bit) & 1 ? 235 : 16;
            u[(row / 2) * (w / 2) + x / 2] = 128;
            v[(row / 2) * (w / 2) + x / 2] = 128;
        }
    gst_buffer_unmap(buffer, &map);
    return GST_PAD_PROBE_OK;
}

// Runs a pipeline whose sink is named "out" into the file at path, until its
// end; true when it got there.
bool RunToFile(GstElement* pipeline, const QString& path)
{
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(out, "location", path.toLocal8Bit().constData(), nullptr);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // After 60 seconds without end or error the message is null, which counts as a failure.
    GstMessage* msg =
        gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
    if (msg && !ok) {
        GError* e = nullptr;
        gst_message_parse_error(msg, &e, nullptr);
        std::fprintf(stderr, "testclips: %s\n", e ? e->message : "error");
        g_clear_error(&e);
    }
    if (msg)
        gst_message_unref(msg);
    gst_object_unref(bus);
    // A pipeline must be back in the NULL state before its last reference is dropped, which the
    // callers do next. This also closes the file, so AddMusicTags can open it.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ok;
}

QByteArray LittleEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray BigEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// An ID3v2.3 frame.
QByteArray Id3Frame(const char* id, const QByteArray& body)
{
    // The size leaves out the frame's own ten-byte header and is a plain number here, unlike the
    // size of the whole tag. The two zero bytes are the flags.
    return QByteArray(id, 4) + BigEndian32(quint32(body.size())) + QByteArray(2, '\0') + body;
}

// Wraps an MPEG audio file in the tags music files carry: an ID3v2.3 tag
// (title, artist, a JPEG front cover, then padding, as taggers leave room)
// before the sound, an APEv2 tag (header and footer) and an ID3v1 tag after it.
bool AddMusicTags(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray sound = f.readAll();

    QImage cover(96, 96, QImage::Format_RGB32);
    cover.fill(QColor(200, 120, 40));
    QByteArray jpeg;
    QBuffer jpegOut(&jpeg);
    jpegOut.open(QIODevice::WriteOnly);
    if (!cover.save(&jpegOut, "JPG", 85))
        return false;
    // Each body starts with a zero byte for Latin-1 text. The lengths are given because that zero
    // would otherwise end the string at once.
    QByteArray frames = Id3Frame("TIT2", QByteArray("\0Welle", 6)) + Id3Frame("TPE1", QByteArray("\0Meer", 5)) +
                        Id3Frame("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + jpeg);
    frames += QByteArray(512, '\0');
    QByteArray id3 = QByteArray("ID3\x03\0\0", 6);
    const quint32 size = quint32(frames.size()); // as four 7-bit digits
    // Seven bits a byte keep the top bit clear, so that a size cannot look like the start of MPEG
    // sound: 600 is stored as 0, 0, 4, 88.
    for (int shift : {21, 14, 7, 0})
        id3 += char((size >> shift) & 0x7F);
    id3 += frames;

    QByteArray items;
    for (const auto& [key, value] : {std::pair{"Title", "Welle"}, std::pair{"REPLAYGAIN_TRACK_GAIN", "-3.20 dB"}})
        items += LittleEndian32(quint32(std::strlen(value))) + LittleEndian32(0) + key + QByteArray(1, '\0') + value;
    // The size counts the items and the 32-byte footer but not the header. Bit 31 of the flags
    // says that the tag has a header, and bit 29 marks the header itself.
    const auto apeFrame = [&](quint32 flags) {
        return QByteArray("APETAGEX") + LittleEndian32(2000) + LittleEndian32(quint32(items.size() + 32)) +
               LittleEndian32(2) + LittleEndian32(flags) + QByteArray(8, '\0');
    };
    const QByteArray ape = apeFrame(0xA0000000u) + items + apeFrame(0x80000000u);

    // Readers look for this tag in the last 128 bytes of the file, so it has to be written last.
    QByteArray id3v1(128, '\0');
    std::memcpy(id3v1.data(), "TAGWelle", 8);
    id3v1[127] = char(12); // genre: other

    // The new content is longer than the sound it replaces, so nothing old remains behind it.
    f.seek(0);
    const QByteArray all = id3 + sound + ape + id3v1;
    return f.write(all) == all.size() && f.flush();
}

GstElement* Launch(const QByteArray& description)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline)
        std::fprintf(stderr, "testclips: %s\n", error ? error->message : "no pipeline");
    // An error can be set even when a pipeline comes back, so it is freed either way.
    g_clear_error(&error);
    return pipeline;
}

} // namespace

QString Extension(Codec codec)
{
    switch (codec) {
    case Codec::H264Mp4:
        return QStringLiteral("mp4");
    case Codec::WmvAsf:
        return QStringLiteral("wmv");
    case Codec::MjpegAvi:
        break;
    }
    return QStringLiteral("avi");
}

bool MakeClip(const QString& path, const ClipRecipe& recipe)
{
    // Even sizes keep the chroma planes simple.
    const int w = recipe.width & ~1;
    const int h = recipe.height & ~1;
    const char* encode = recipe.codec == Codec::H264Mp4
                             ? "x264enc speed-preset=ultrafast key-int-max=30 ! h264parse ! mp4mux"
                         : recipe.codec == Codec::WmvAsf ? "avenc_wmv2 bitrate=2000000 ! asfmux"
                                                         : "jpegenc quality=85 ! avimux";
    const QByteArray description =
        QStringLiteral("videotestsrc num-buffers=%1 pattern=smpte ! "
                       "video/x-raw,format=I420,width=%2,height=%3,framerate=%4/1 ! "
                       "identity name=stamp ! %5 ! filesink name=out")
            .arg(recipe.frames)
            .arg(w)
            .arg(h)
            .arg(recipe.fps)
            .arg(QString::fromLatin1(encode))
            .toUtf8();
    GstElement* pipeline = Launch(description);
    if (!pipeline)
        return false;
    Stamp stamp{w, h, 0};
    GstElement* identity = gst_bin_get_by_name(GST_BIN(pipeline), "stamp");
    GstPad* pad = gst_element_get_static_pad(identity, "src");
    // The probe must be in place before the pipeline plays, or the first frames would pass without
    // a number.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, StampFrame, &stamp, nullptr);
    gst_object_unref(pad);
    gst_object_unref(identity);
    const bool ok = RunToFile(pipeline, path);
    gst_object_unref(pipeline);
    // Reaching the end is not enough: the number of stamped frames must match the recipe.
    return ok && stamp.count == recipe.frames;
}

bool MakeTone(const QString& path, SoundCodec codec, int ms)
{
    // Buffers of 441 samples at 44100 a second: one for each 10 ms.
    const char* encode = codec == SoundCodec::Mp3         ? "lamemp3enc"
                         : codec == SoundCodec::Mp3Tagged ? "lamemp3enc ! xingmux"
                                                          : "avenc_wmav2 ! asfmux";
    // Lengths round down to 10 ms, with one buffer as the least: 1234 ms gives 123 buffers, 5 ms
    // gives one.
    GstElement* pipeline =
        Launch(QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=441 freq=440 ! "
                              "audio/x-raw,rate=44100,channels=1 ! audioconvert ! %2 ! "
                              "filesink name=out")
                   .arg(std::max(1, ms / 10))
                   .arg(QString::fromLatin1(encode))
                   .toUtf8());
    if (!pipeline)
        return false;
    const bool ok = RunToFile(pipeline, path);
    gst_object_unref(pipeline);
    return ok && (codec != SoundCodec::Mp3Tagged || AddMusicTags(path));
}

int FrameNumber(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const int w = picture.width();
    const int h = picture.height();
    const int y = (BandTop(h) + BandBottom(h)) / 2;
    int n = 0;
    for (int bit = 0; bit < Bits; ++bit) {
        // Reads the middle of each block, away from edges blurred by encoding or scaling: at w =
        // 320 these are x = 16, 48 and so on to 304.
        const int x = (2 * bit + 1) * w / (2 * Bits);
        n = n * 2 + (qGray(picture.pixel(x, y)) > 128 ? 1 : 0);
    }
    return n;
}

QString MakeSilentWav(const QString& path, int ms, bool info)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // Two bytes a sample make 16 bytes for each ms, so 250 ms gives 4000.
    const quint32 rate = 8000, bytes = rate * 2 * quint32(ms) / 1000;
    QByteArray list;
    if (info) {
        list = "INFO";
        for (const auto& [id, text] : {std::pair{"INAM", "Wind"}, std::pair{"ISFT", "Aufnahme 2.1"}}) {
            QByteArray value(text);
            value.append('\0');
            // Chunks in a RIFF file start at even offsets: "Wind" with its closing zero has 5
            // bytes and gets a sixth.
            if (value.size() & 1)
                value.append('\0');
            list += QByteArray(id) + LittleEndian32(quint32(value.size())) + value;
        }
        // The size is taken before the header is put in front, so it covers INFO and the entries
        // only.
        list = "LIST" + LittleEndian32(quint32(list.size())) + list;
    }
    auto u32 = [&](quint32 v) { f.write(LittleEndian32(v)); };
    auto u16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    // The 36 bytes are 4 for WAVE, 24 for the format chunk and 8 for the header of the data chunk.
    u32(36 + quint32(list.size()) + bytes);
    f.write("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write(list);
    f.write("data");
    u32(bytes);
    f.write(QByteArray(qsizetype(bytes), 0));
    return f.error() == QFile::NoError ? path : QString();
}

} // namespace testclips
