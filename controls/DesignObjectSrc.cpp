/*
 * Keeps the picture corners of the four looks in two arrays, with each access going through Slot's
 * range check.
 */
#include "controls/DesignObjectSrc.h"

#include <stdexcept>

// States 1 to 4 become indices 0 to 3.
std::size_t DesignObjectSrc::Slot(int32_t State)
{
    if (State < 1 || State > 4)
        throw std::out_of_range("DesignObjectSrc: state outside 1 to 4");
    return std::size_t(State - 1);
}

int32_t DesignObjectSrc::Left(int32_t State) const
{
    return left_[Slot(State)];
}

void DesignObjectSrc::SetLeft(int32_t State, int32_t Value)
{
    left_[Slot(State)] = Value;
}

int32_t DesignObjectSrc::Top(int32_t State) const
{
    return top_[Slot(State)];
}

void DesignObjectSrc::SetTop(int32_t State, int32_t Value)
{
    top_[Slot(State)] = Value;
}
