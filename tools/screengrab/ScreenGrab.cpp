// Saves what the X screen shows, for people to look at a program as it
// runs under a virtual screen:
//   korvi_screengrab <file.png> [<wait in ms>]
// It waits (at most the given time, 5 s when none) until some window is on
// the screen, then saves the whole screen.
//   korvi_screengrab --area <file.png> <x> <y> <width> <height>
// prints what a part of a saved picture shows, for scripts to check it:
// "<colours> <red> <green> <blue>", the number of different colours and the
// mean colour.
//   korvi_screengrab --light <file.png> <x> <y> <width> <height>
// prints the lightness (0 to 255) of the darkest and of the lightest pixel
// of that part: "<darkest> <lightest>", how far apart text and ground are.
//   korvi_screengrab --series <prefix> <count> <interval in ms>
// takes <count> pictures of the screen, one every interval, to catch what
// moves on it: <prefix>-1.png and on. <prefix>-ready is made once it is
// ready to take the first, so a script can start what it wants to catch.
//   korvi_screengrab --boxes <file.png> <rrggbb> <x> <y> <width> <height>
// prints the box around each group of touching pixels of exactly that
// colour within the part, "<x> <y> <width> <height>" a line, for scripts
// to check the shape of a mark drawn in one colour.
//   korvi_screengrab --changes <prefix> <x> <y> <width> <height> <changes> <seconds>
// watches that part of the screen until it has changed that many times (a
// video playing there) or the seconds have run out, and prints
// "<changes> <ms to the first change> <ms to the last change>" (-1 for a
// change not seen), counted from when <prefix>-ready is made. The part as it
// was at the start and after each change goes to <prefix>-0.png and on.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Something other than the empty screen's single colour.
bool ShowsSomething(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QRgb background = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}

int DescribeArea(char** argv)
{
    const QImage picture(QString::fromLocal8Bit(argv[2]));
    const QRect area = QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]))
                           .intersected(picture.rect());
    if (picture.isNull() || area.isEmpty()) {
        std::fprintf(stderr, "korvi_screengrab: no such area in %s\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "--light") == 0) {
        int darkest = 255, lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                const int light = (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
                darkest = std::min(darkest, light);
                lightest = std::max(lightest, light);
            }
        std::printf("%d %d\n", darkest, lightest);
        return 0;
    }
    QSet<QRgb> colours;
    qint64 red = 0, green = 0, blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            colours.insert(pixel & 0xFFFFFF);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    const qint64 n = qint64(area.width()) * area.height();
    std::printf("%lld %lld %lld %lld\n", static_cast<long long>(colours.size()), red / n, green / n, blue / n);
    return 0;
}

int DescribeBoxes(char** argv)
{
    const QImage picture = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    const QRgb colour = QString::fromLatin1(argv[3]).toUInt(nullptr, 16) | 0xFF000000u;
    const QRect area = QRect(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]))
                           .intersected(picture.rect());
    if (picture.isNull() || area.isEmpty()) {
        std::fprintf(stderr, "korvi_screengrab: no such area in %s\n", argv[2]);
        return 1;
    }
    const auto at = [&](int x, int y) { return size_t(y - area.top()) * area.width() + (x - area.left()); };
    std::vector<bool> seen(size_t(area.width()) * area.height(), false);
    std::vector<QPoint> todo;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[at(x, y)] || picture.pixel(x, y) != colour)
                continue;
            QRect box(x, y, 1, 1);
            seen[at(x, y)] = true;
            todo.push_back({x, y});
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n(p.x() + dx, p.y() + dy);
                        if (area.contains(n) && !seen[at(n.x(), n.y())] && picture.pixel(n) == colour) {
                            seen[at(n.x(), n.y())] = true;
                            todo.push_back(n);
                        }
                    }
            }
            std::printf("%d %d %d %d\n", box.x(), box.y(), box.width(), box.height());
        }
    return 0;
}

} // namespace

int TakeSeries(char** argv)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::max(1, std::atoi(argv[3])), interval = std::max(1, std::atoi(argv[4]));
    std::vector<QImage> shots;
    QFile ready(prefix + QStringLiteral("-ready"));
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    for (int n = 0; n < count; ++n) {
        QDeadlineTimer next(interval);
        shots.push_back(screen->grabWindow(0).toImage());
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, next.remainingTime())));
    }
    for (size_t n = 0; n < shots.size(); ++n)
        if (!shots[n].save(prefix + QStringLiteral("-%1.png").arg(n + 1), "PNG"))
            return 1;
    return 0;
}

int WatchChanges(char** argv)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const QRect area(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    const int wanted = std::max(1, std::atoi(argv[7]));
    const QDeadlineTimer deadline(qint64(std::max(1, std::atoi(argv[8]))) * 1000);
    const auto take = [&] {
        return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    };
    std::vector<QImage> seen{take()};
    QElapsedTimer clock;
    clock.start();
    QFile ready(prefix + QStringLiteral("-ready"));
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    qint64 first = -1, last = -1;
    while (int(seen.size()) <= wanted && !deadline.hasExpired()) {
        QThread::msleep(40);
        QImage now = take();
        if (now == seen.back())
            continue;
        last = clock.elapsed();
        if (first < 0)
            first = last;
        seen.push_back(std::move(now));
    }
    for (size_t n = 0; n < seen.size(); ++n)
        if (!seen[n].save(prefix + QStringLiteral("-%1.png").arg(n), "PNG"))
            return 1;
    std::printf("%d %lld %lld\n", int(seen.size()) - 1, static_cast<long long>(first),
                static_cast<long long>(last));
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 7 && (std::strcmp(argv[1], "--area") == 0 || std::strcmp(argv[1], "--light") == 0))
        return DescribeArea(argv);
    if (argc == 8 && std::strcmp(argv[1], "--boxes") == 0)
        return DescribeBoxes(argv);
    if (argc == 9 && std::strcmp(argv[1], "--changes") == 0) {
        QGuiApplication app(argc, argv);
        return WatchChanges(argv);
    }
    if (argc == 5 && std::strcmp(argv[1], "--series") == 0) {
        QGuiApplication app(argc, argv);
        return TakeSeries(argv);
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: korvi_screengrab <file.png> [<wait in ms>]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "korvi_screengrab: no screen\n");
        return 1;
    }
    QDeadlineTimer deadline(argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 5000);
    QImage shot = screen->grabWindow(0).toImage();
    while (!ShowsSomething(shot) && !deadline.hasExpired()) {
        QThread::msleep(100);
        shot = screen->grabWindow(0).toImage();
    }
    // A moment more for the window to finish its first paint.
    QThread::msleep(500);
    shot = screen->grabWindow(0).toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "korvi_screengrab: cannot write %s\n", argv[1]);
        return 1;
    }
    return ShowsSomething(shot) ? 0 : 1;
}
