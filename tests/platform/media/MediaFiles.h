#pragma once
// Small media files the tests write themselves: a sine-tone WAV and an
// uncompressed AVI whose frames are plain colours.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace mediatest {

inline void Put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
inline void Put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
inline QByteArray Chunk(const char* id, const QByteArray& data)
{
    QByteArray b(id, 4);
    Put32(b, quint32(data.size()));
    b += data;
    if (data.size() & 1)
        b.append('\0');
    return b;
}
inline QByteArray List(const char* type, const QByteArray& data)
{
    return Chunk("LIST", QByteArray(type, 4) + data);
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// 16-bit mono PCM, 440 Hz.
inline bool WriteSineWav(const QString& path, double seconds, int rate = 22050)
{
    const int n = int(std::lround(seconds * rate));
    QByteArray samples;
    for (int i = 0; i < n; ++i)
        Put16(samples, quint16(qint16(std::lround(8000 * std::sin(2 * M_PI * 440.0 * i / rate)))));
    QByteArray fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, quint32(rate));
    Put32(fmt, quint32(rate * 2));
    Put16(fmt, 2);
    Put16(fmt, 16);
    return WriteFile(path, Chunk("RIFF", QByteArray("WAVE") + Chunk("fmt ", fmt) + Chunk("data", samples)));
}

// The colour of frame i of the test video.
inline QColor FrameColor(int i)
{
    return QColor(i * 10 % 256, 255 - i * 10 % 256, 128);
}

// An AVI of `count` frames of 24-bit uncompressed pictures.
inline bool WriteColourAvi(const QString& path, int count, int fps, int w = 64, int h = 48)
{
    const int stride = (w * 3 + 3) & ~3;
    const quint32 frameSize = quint32(stride * h);
    QByteArray avih;
    for (quint32 v : {quint32(1000000 / fps), frameSize * fps, 0u, 0x10u, quint32(count), 0u, 1u, frameSize,
                      quint32(w), quint32(h), 0u, 0u, 0u, 0u})
        Put32(avih, v);
    QByteArray strh("vidsDIB ");
    for (quint32 v : {0u})
        Put32(strh, v);
    Put16(strh, 0);
    Put16(strh, 0);
    for (quint32 v : {0u, 1u, quint32(fps), 0u, quint32(count), frameSize, 0xFFFFFFFFu, 0u})
        Put32(strh, v);
    for (int v : {0, 0, w, h})
        Put16(strh, quint16(v));
    QByteArray strf;
    Put32(strf, 40);
    Put32(strf, quint32(w));
    Put32(strf, quint32(h));
    Put16(strf, 1);
    Put16(strf, 24);
    for (quint32 v : {0u, frameSize, 0u, 0u, 0u, 0u})
        Put32(strf, v);
    const QByteArray hdrl =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));

    QByteArray movi("movi");
    QByteArray index;
    for (int i = 0; i < count; ++i) {
        const QColor c = FrameColor(i);
        QByteArray pixels(frameSize, '\0');
        for (int y = 0; y < h; ++y) {
            char* row = pixels.data() + y * stride;
            for (int x = 0; x < w; ++x) {
                row[3 * x] = char(c.blue());
                row[3 * x + 1] = char(c.green());
                row[3 * x + 2] = char(c.red());
            }
        }
        index.append("00db");
        Put32(index, 0x10);
        Put32(index, quint32(movi.size()));
        Put32(index, frameSize);
        movi += Chunk("00db", pixels);
    }
    return WriteFile(path,
                     Chunk("RIFF", QByteArray("AVI ") + hdrl + Chunk("LIST", movi) + Chunk("idx1", index)));
}

} // namespace mediatest

namespace mediatest {

// A MIDI file holding one note of one second (120 beats a minute): of
// format 0, one track; of format 1, as sequencers write it, a track of the
// tempo and a track of the note.
inline bool WriteOneNoteMidi(const QString& path, int format = 0)
{
    const QByteArray tempo("\x00\xFF\x51\x03\x07\xA1\x20", 7); // 500000 us a beat
    const QByteArray note("\x00\xC0\x00"                          // piano
                          "\x00\x90\x3C\x64"                      // note on
                          "\x87\x40\x80\x3C\x00",                // 960 ticks later: note off
                          12);
    const QByteArray end("\x00\xFF\x2F\x00", 4);
    const QList<QByteArray> tracks =
        format == 1 ? QList<QByteArray>{tempo + end, note + end} : QList<QByteArray>{tempo + note + end};
    QByteArray smf("MThd\x00\x00\x00\x06\x00", 9);
    smf += char(format);
    smf += char(0);
    smf += char(tracks.size());
    smf += QByteArray("\x01\xE0", 2); // 480 ticks a beat
    for (const QByteArray& track : tracks) {
        smf += "MTrk";
        char size[4];
        qToBigEndian(quint32(track.size()), size);
        smf += QByteArray(size, 4);
        smf += track;
    }
    return WriteFile(path, smf);
}

} // namespace mediatest
