#pragma once
// Facts about the machine and the session: cursor, screen, user.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace sys {

// A whole number from 0 to bound - 1, drawn evenly from the system's random
// source (0 when bound is below 1).
int32_t Random(int32_t bound);

// The mouse pointer in global screen pixels.
QPoint GetCursorPos();

// Size of the primary screen in pixels (0 x 0 without a screen).
QSize ScreenSize();

// The primary screen's area not taken by panels and docks, in global
// pixels (the whole screen where the desktop does not tell).
QRect WorkArea();

// The login name of the user running the program (never empty).
QString UserName();

// The computer's host name.
QString ComputerName();

} // namespace sys
