#pragma once

#include <QColor>
#include <QString>

#include <memory>

// One button revealed when a list row is swiped to the left; the list that
// builds the row fills both fields.
class LQSwipeButtonModel
{
public:
    using Ptr = std::shared_ptr<LQSwipeButtonModel>;

    LQSwipeButtonModel() = default;
    LQSwipeButtonModel(const QString &title, const QColor &backgroundColor)
        : buttonTitle(title)
        , buttonBackgroundColor(backgroundColor)
    {
    }

    QString buttonTitle;
    QColor buttonBackgroundColor;
};
