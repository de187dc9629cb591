#pragma once

#include "View.h"

#include <functional>

namespace ui
{

// A plain view that reports its layout passes (the root view of a screen
// tells its controller, which places its children).
class LayoutHookView : public View
{
public:
    using View::View;
    void setLayoutHook(std::function<void()> hook) { m_hook = std::move(hook); }
    void layoutSubviews() override
    {
        if (m_hook)
            m_hook();
    }

private:
    std::function<void()> m_hook;
};

} // namespace ui
