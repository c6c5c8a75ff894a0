#pragma once
// The system-information control: the desktop's work area and the width of a
// system scroll bar, in twips, and the notifications that the display or a
// system setting (such as the panels' size) changed.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QScreen;

namespace forms {

class Container;

class SysInfo {
public:
    explicit SysInfo(Container* container = nullptr);
    ~SysInfo();
    SysInfo(const SysInfo&) = delete;
    SysInfo& operator=(const SysInfo&) = delete;

    // The primary screen's work area (without panels and docks), in twips.
    float WorkAreaLeft() const;
    float WorkAreaTop() const;
    float WorkAreaWidth() const;
    float WorkAreaHeight() const;
    // Width of a vertical system scroll bar, in twips.
    float ScrollBarSize() const;

    // The screen was added, removed or changed its resolution.
    std::function<void()> DisplayChanged;
    // A system setting changed; Item names it (SPI_SETWORKAREA = 47 for the
    // work area).
    std::function<void(int Item)> SettingChanged;

    // Tests: a fixed work area in pixels for every SysInfo (a null rectangle
    // gives the real one again). Setting it raises the notifications as a
    // change of the desktop would.
    static void SetTestWorkArea(const QRect& pixels);

private:
    void Watch(QScreen* screen);
    void RaiseDisplayChanged();
    void RaiseSettingChanged(int item);

    std::unique_ptr<QObject> receiver_;
    QPointer<QScreen> watched_;
};

constexpr int SPI_SETWORKAREA = 47;

} // namespace forms
