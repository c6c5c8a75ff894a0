/*
 * Gives the work area and scroll bar width in twips and passes Qt's screen signals on as the two
 * callbacks. The constructor connects the signals of the application, and Watch those of the
 * current primary screen, moving them when another screen becomes primary. The connections use
 * receiver_ as their context, so they end with the object. A test work area is shared by all
 * instances, which are listed so that each can be told of a change.
 */
#include "platform/forms/SysInfo.h"

#include "platform/forms/Control.h"
#include "platform/forms/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

QRect testWorkArea;

// The live controls; never destroyed, as forms may outlive this file's statics.
std::vector<SysInfo*>& LiveInfos()
{
    static auto* infos = new std::vector<SysInfo*>;
    return *infos;
}

QRect WorkAreaPixels()
{
    if (!testWorkArea.isNull())
        return testWorkArea;
    return Screen.WorkArea();
}

} // namespace

// The object is listed before the check for an application, so SetTestWorkArea reaches it even
// when no screen signals are connected.
SysInfo::SysInfo(Container*) : receiver_(std::make_unique<QObject>())
{
    LiveInfos().push_back(this);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Watch runs first, so the new primary screen is already followed when the handler is called.
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, receiver_.get(), [this](QScreen* screen) {
        Watch(screen);
        RaiseDisplayChanged();
    });
    QObject::connect(app, &QGuiApplication::screenAdded, receiver_.get(),
                     [this](QScreen*) { RaiseDisplayChanged(); });
    QObject::connect(app, &QGuiApplication::screenRemoved, receiver_.get(),
                     [this](QScreen*) { RaiseDisplayChanged(); });
    Watch(QGuiApplication::primaryScreen());
}

SysInfo::~SysInfo()
{
    std::vector<SysInfo*>& infos = LiveInfos();
    infos.erase(std::remove(infos.begin(), infos.end(), this), infos.end());
}

void SysInfo::Watch(QScreen* screen)
{
    // Drops only this object's connections to the former screen, which would otherwise go on
    // raising changes. The QPointer is null if that screen is already gone.
    if (watched_)
        QObject::disconnect(watched_, nullptr, receiver_.get(), nullptr);
    watched_ = screen;
    if (!screen)
        return;
    QObject::connect(screen, &QScreen::geometryChanged, receiver_.get(),
                     [this](const QRect&) { RaiseDisplayChanged(); });
    // A change of the work area, such as a moved panel, is raised as a setting, not as a display
    // change.
    QObject::connect(screen, &QScreen::availableGeometryChanged, receiver_.get(),
                     [this](const QRect&) { RaiseSettingChanged(SPI_SETWORKAREA); });
}

void SysInfo::RaiseDisplayChanged()
{
    Raise(DisplayChanged);
}

void SysInfo::RaiseSettingChanged(int item)
{
    Raise(SettingChanged, item);
}

float SysInfo::WorkAreaLeft() const
{
    return float(WorkAreaPixels().left() * ScreenObject::TwipsPerPixelX);
}

float SysInfo::WorkAreaTop() const
{
    return float(WorkAreaPixels().top() * ScreenObject::TwipsPerPixelY);
}

float SysInfo::WorkAreaWidth() const
{
    return float(WorkAreaPixels().width() * ScreenObject::TwipsPerPixelX);
}

float SysInfo::WorkAreaHeight() const
{
    return float(WorkAreaPixels().height() * ScreenObject::TwipsPerPixelY);
}

float SysInfo::ScrollBarSize() const
{
    // Used when the application object is no QApplication, as there is no widget style to ask
    // then.
    int pixels = 17;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        pixels = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return float(pixels * ScreenObject::TwipsPerPixelX);
}

void SysInfo::SetTestWorkArea(const QRect& pixels)
{
    testWorkArea = pixels;
    // Handlers may create or destroy SysInfo objects, which changes the live list. The loop
    // therefore runs over a copy and looks each entry up again before calling it.
    const std::vector<SysInfo*> infos = LiveInfos();
    for (SysInfo* info : infos)
        if (std::find(LiveInfos().begin(), LiveInfos().end(), info) != LiveInfos().end())
            info->RaiseSettingChanged(SPI_SETWORKAREA);
}

} // namespace forms
