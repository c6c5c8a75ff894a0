/*
 * Answers questions about the primary screen, the installed fonts, the active form and the program
 * file, and sets the pointer for the whole program. Sizes come from Qt in pixels and are turned
 * into twips by Width and Height alone. The font calls share one cached list of names. The pointer
 * call relies on mousePointer_ matching what it last did to Qt's stack of override cursors.
 */
#include "platform/forms/Screen.h"

#include "platform/forms/Form.h"
#include "platform/forms/Internal.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScreen>
#include <QSet>
#include <QWidget>

namespace forms {

namespace {
QScreen* Primary()
{
    return QGuiApplication::primaryScreen();
}
} // namespace

QRect ScreenObject::Bounds() const
{
    QScreen* screen = Primary();
    // Without a primary screen a size of 1024 x 768 is assumed, so callers need not handle an
    // empty rectangle.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect ScreenObject::WorkArea() const
{
    QScreen* screen = Primary();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int ScreenObject::Width() const
{
    return Bounds().width() * TwipsPerPixelX;
}

int ScreenObject::Height() const
{
    return Bounds().height() * TwipsPerPixelY;
}

// Keeps at most one entry of its own on Qt's override stack: leaving vbDefault pushes, going from
// one pointer to another replaces, and returning to vbDefault pops. Calls do not nest, so a single
// vbDefault ends the hourglass however often it was set.
void ScreenObject::SetMousePointer(int pointer)
{
    if (pointer == mousePointer_)
        return;
    if (pointer == vbDefault) {
        QApplication::restoreOverrideCursor();
    } else if (mousePointer_ == vbDefault) {
        QApplication::setOverrideCursor(detail::CursorFor(pointer, QImage(), 0, 0));
    } else {
        QApplication::changeOverrideCursor(detail::CursorFor(pointer, QImage(), 0, 0));
    }
    mousePointer_ = pointer;
}

QStringList FamilyNames(const QStringList& families)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& family : families) {
        const QString name = gdi::FamilyName(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

namespace {
// Made anew only when the installed families change.
const QStringList& InstalledFamilyNames()
{
    static QStringList families, names;
    const QStringList now = QFontDatabase::families();
    // The families are asked for on each call, but the names are worked out again only when that
    // list differs or none are there yet.
    if (now != families || names.isEmpty()) {
        families = now;
        names = FamilyNames(now);
    }
    return names;
}
} // namespace

int ScreenObject::FontCount() const
{
    return int(InstalledFamilyNames().size());
}

QString ScreenObject::Fonts(int index) const
{
    const QStringList& families = InstalledFamilyNames();
    // Indexes run from 0 to FontCount() - 1; others give an empty string.
    return index >= 0 && index < families.size() ? families[index] : QString();
}

Form* ScreenObject::ActiveForm() const
{
    QWidget* active = QApplication::activeWindow();
    for (Form* form : LoadedForms()) {
        if (form->Widget() == active)
            return form;
    }
    return nullptr;
}

QString AppObject::Path() const
{
    QString path = QCoreApplication::applicationDirPath();
    // The length check keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString AppObject::EXEName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString AppObject::Title() const
{
    return title_.isEmpty() ? EXEName() : title_;
}

} // namespace forms
