#pragma once
// Video clips the tests and benchmarks make themselves with GStreamer: its
// test picture source with the frame number burnt into every frame as a row
// of ten black and white blocks (most significant bit first), so that a
// still can be checked for the frame it shows.

#include <QImage>
#include <QString>

namespace testclips {

enum class Codec {
    MjpegAvi, // what cameras write: motion JPEG in AVI
    H264Mp4,  // a modern one: H.264 in MP4
    WmvAsf,   // what Windows wrote: Windows Media Video in ASF
};

struct ClipRecipe {
    Codec codec = Codec::MjpegAvi;
    int frames = 50;
    int fps = 25;
    int width = 320;
    int height = 240;
};

// Writes the clip; false (with a line on the error stream) when GStreamer
// could not make it.
bool MakeClip(const QString& path, const ClipRecipe& recipe);

// The frame number burnt into a picture of the clip (any size the picture
// was scaled to), or -1 when the picture is null.
int FrameNumber(const QImage& picture);

// Writes a WAV file of silence (16-bit mono, 8000 samples a second) that
// lasts ms milliseconds; the path, or "" when it could not be written. With
// `info`, a LIST chunk of texts (title, software) comes before the sound, as
// recording programs write it.
QString MakeSilentWav(const QString& path, int ms, bool info = false);

// The file name ending of a codec's clips: "avi", "mp4" or "wmv".
QString Extension(Codec codec);

// Sound files the tests make with GStreamer: a tone of 440 Hz.
enum class SoundCodec {
    Mp3,    // MPEG audio layer 3, bare
    WmaAsf, // Windows Media Audio in ASF
    // MPEG audio layer 3 as music files come: a Xing header frame, an ID3v2
    // tag with title, artist and a JPEG cover picture in front, an APEv2 tag
    // and an ID3v1 tag at its end.
    Mp3Tagged,
};
// Writes the tone, lasting ms milliseconds; false (with a line on the error
// stream) when GStreamer could not make it.
bool MakeTone(const QString& path, SoundCodec codec, int ms);

} // namespace testclips
