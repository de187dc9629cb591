/*
 * Builds the shared screen on first use, its constructor having already applied the defaults
 * below.
 */
#include "Screen.h"

namespace ui
{

namespace
{
constexpr QSizeF kDefaultSize(375, 667);
constexpr qreal kDefaultScale = 2.0;
} // namespace

Screen &Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::reset()
{
    m_size = kDefaultSize;
    m_scale = kDefaultScale;
}

} // namespace ui
