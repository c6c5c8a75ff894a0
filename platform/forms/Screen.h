#pragma once
// The Screen and App objects of the forms runtime.

#include "platform/forms/Constants.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace forms {

class Form;

class ScreenObject {
public:
    static constexpr int TwipsPerPixelX = TwipsPerPixel;
    static constexpr int TwipsPerPixelY = TwipsPerPixel;
    // Size of the primary screen in twips, as the classic object gives it.
    int Width() const;
    int Height() const;
    // The primary screen and its work area (without panels) in pixels.
    QRect Bounds() const;
    QRect WorkArea() const;
    // A pointer for the whole program (vbHourglass while busy); vbDefault
    // gives every window its own pointer back.
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    // The installed font families by their names alone, each once, as the
    // desktop's font dialogs list them.
    int FontCount() const;
    QString Fonts(int index) const;
    // The form of the active window (null when none of ours is active).
    Form* ActiveForm() const;

private:
    int mousePointer_ = vbDefault;
};

class AppObject {
public:
    // The program folder without a trailing separator.
    QString Path() const;
    // The executable's name.
    QString EXEName() const;
    QString Title() const;
    void SetTitle(const QString& title) { title_ = title; }
    // Always false: every start is allowed to run.
    bool PrevInstance() const { return false; }

private:
    QString title_;
};

// Font family names without their foundries (gdi::FamilyName), each name
// once, in the order given.
QStringList FamilyNames(const QStringList& families);

inline ScreenObject Screen;
inline AppObject App;

// The hourglass for the whole program while it lives (or until Release).
class WaitCursor {
public:
    WaitCursor() { Screen.SetMousePointer(vbHourglass); }
    ~WaitCursor() { Screen.SetMousePointer(vbDefault); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Release() { Screen.SetMousePointer(vbDefault); }
};

} // namespace forms
