/*
 * Sounds the desktop's beep or, while a handler is set, calls that instead; both functions reach
 * the one handler through Handler().
 */
#include "platform/forms/Beep.h"

#include <QApplication>
#include <utility>

namespace forms {

namespace {
std::function<void()>& Handler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void Beep()
{
    if (Handler())
        Handler()();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler)
{
    Handler() = std::move(handler);
}

} // namespace forms
