#pragma once

#include "View.h"

#include <QString>

#include <functional>
#include <memory>

namespace ui
{

// One item of a navigation bar: a custom view, a fixed space (the width may
// be negative to pull the next item outwards) or a plain text button.
class BarButtonItem
{
public:
    using Ptr = std::shared_ptr<BarButtonItem>;
    using Action = std::function<void()>;

    static Ptr withCustomView(View::Ptr view);
    static Ptr fixedSpace(qreal width);
    static Ptr withTitle(const QString &title, Action action);

    View *customView() const { return m_customView.get(); }
    View::Ptr customViewPtr() const { return m_customView; }
    bool isFixedSpace() const { return m_fixedSpace; }
    qreal width() const { return m_width; }
    void setWidth(qreal width) { m_width = width; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const Action &action() const { return m_action; }

private:
    View::Ptr m_customView;
    bool m_fixedSpace = false;
    qreal m_width = 0;
    QString m_title;
    Action m_action;
};

} // namespace ui
