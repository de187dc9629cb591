#pragma once

// The alerts a screen test finds in its window and answers with a tap, for
// programs that link the view kit.
#include "AlertView.h"
#include "Window.h"

#include <QString>

#include <memory>

namespace lqtest
{

// The alert on show whose title or message is this text; null when none.
inline std::shared_ptr<ui::AlertView> shownAlert(const ui::Window &window, const QString &text)
{
    for (const auto &view : window.subviews()) {
        auto shown = std::dynamic_pointer_cast<ui::AlertView>(view);
        if (shown && !shown->isHidden() && (shown->title() == text || shown->message() == text))
            return shown;
    }
    return nullptr;
}

// A finger on the alert's button at index.
inline void tapAlertButton(ui::Window &window, const ui::AlertView &shown, int index)
{
    window.tap(shown.convertRectTo(shown.buttonRect(index), nullptr).center());
}

} // namespace lqtest
