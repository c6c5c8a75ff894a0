#pragma once
// Shared helpers of the control tests: a small button skin in a temporary
// program folder, a pump that runs form timers on the virtual clock, and
// pixel probes.

#include "core/modKorviGlobals.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "shell/frmEmpty.h"
#include "support/TestHome.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace controlstest {

// Frame and face colours of the five cells of the fixture skin.
struct SkinCell {
    int y;
    gdi::COLORREF frame;
    gdi::COLORREF face;
};
inline constexpr SkinCell kHover{0, gdi::RGB(230, 180, 40), gdi::RGB(255, 250, 235)};
inline constexpr SkinCell kDown{34, gdi::RGB(90, 90, 90), gdi::RGB(200, 200, 200)};
inline constexpr SkinCell kFocus{68, gdi::RGB(50, 110, 220), gdi::RGB(250, 250, 255)};
inline constexpr SkinCell kNormal{102, gdi::RGB(160, 160, 160), gdi::RGB(245, 245, 245)};
inline constexpr SkinCell kPressed{136, gdi::RGB(0, 0, 0), gdi::RGB(252, 252, 252)};

// Writes an 80 x 170 skin (each cell a 3-pixel frame round a plain face)
// as buttons.kxg into a fresh program folder and points AppPath at it.
inline void InstallFixtureSkin()
{
    QImage skin(80, 170, QImage::Format_RGB32);
    for (const SkinCell& cell : {kHover, kDown, kFocus, kNormal, kPressed}) {
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool frame = x < 3 || x >= 77 || y < 3 || y >= 31;
                skin.setPixel(x, cell.y + y, gdi::ColorToPixel(frame ? cell.frame : cell.face));
            }
    }
    const QString folder = testsupport::HomeDir() + QStringLiteral("/program/");
    QDir().mkpath(folder);
    ASSERT_TRUE(gdi::SaveAsBmp(skin, folder + QStringLiteral("buttons.kxg")));
    forms::Unload<frmEmpty>();
    modKorvi::AppPath = folder;
}

inline gdi::COLORREF PixelAt(const QImage& image, int x, int y)
{
    return gdi::PixelToColor(image.pixel(x, y));
}

// Runs forms timers on a virtual clock: a timer that is switched on is due
// one interval later; a due timer fires and, while still on, is due again
// one interval after that.
class TimerPump {
public:
    explicit TimerPump(std::vector<forms::Timer*> timers) : timers_(std::move(timers)) {}

    double NowMs() const { return (clock_.Now() - start_) * 1000.0; }

    // Notes timers switched on or off since the last look.
    void Sync()
    {
        for (forms::Timer* t : timers_) {
            if (!t->Enabled() || t->Interval() <= 0)
                due_.erase(t);
            else if (!due_.count(t))
                due_[t] = NowMs() + t->Interval();
        }
    }

    // Lets `ms` milliseconds pass, firing the timers that fall due.
    void Run(double ms)
    {
        const double end = NowMs() + ms;
        for (;;) {
            Sync();
            forms::Timer* next = nullptr;
            double when = end;
            for (auto& [t, at] : due_)
                if (at <= when + 1e-9) {
                    when = at;
                    next = t;
                }
            if (!next)
                break;
            clock_.Advance((when - NowMs()) / 1000.0);
            due_.erase(next);
            if (next->OnTimer)
                next->OnTimer();
            if (next->Enabled() && !due_.count(next))
                due_[next] = when + next->Interval();
        }
        clock_.Advance(std::max(0.0, end - NowMs()) / 1000.0);
        Sync();
    }

private:
    sys::VirtualClock clock_{1000.0, 0.0};
    double start_ = 1000.0;
    std::vector<forms::Timer*> timers_;
    std::map<forms::Timer*, double> due_;
};

// Copies a picture into a sheet at (x, y), for snapshots.
inline void Paste(QImage& sheet, const QImage& picture, int x, int y)
{
    for (int row = 0; row < picture.height() && y + row < sheet.height(); ++row)
        for (int col = 0; col < picture.width() && x + col < sheet.width(); ++col)
            sheet.setPixel(x + col, y + row, picture.pixel(col, row));
}

} // namespace controlstest
