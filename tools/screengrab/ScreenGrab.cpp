// Saves what the X screen shows, for people to look at a program as it
// runs under a virtual screen:
//   korvi_screengrab <file.png> [<wait in ms>]
// It waits (at most the given time, 5 s when none) until some window is on
// the screen, then saves the whole screen.

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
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
