/*
 * Draws a level as a text badge followed by a row of icons. setLevel rebuilds all subviews from
 * scratch, and iconNames turns the stored level into picture names.
 */
#include "LQGradeView.h"

#include "Button.h"
#include "Font.h"
#include "LQColor.h"
#include "Label.h"

namespace
{

constexpr qreal kLabelInset = 2;
constexpr qreal kLabelRadius = 2;
constexpr qreal kLabelFontSize = 11;
constexpr qreal kSpacing = 5;
constexpr auto kLabelTextHex = "#FFFFFF";
constexpr auto kLabelBackgroundHex = "#F4A815";

} // namespace

LQGradeView::LQGradeView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
    // Icons that run past the right edge are cut off, as the row neither wraps nor shrinks.
    setClipsToBounds(true);
}

QStringList LQGradeView::iconNames() const
{
    // A negative level gives no icons, although the label still prints the number as passed.
    const qint64 level = std::max<qint64>(0, m_level);
    QStringList names;
    // Works like digits in base 4, with crowns unlimited. Level 23 gives 23 / 16 = 1 crown, 7 / 4
    // = 1 diamond and 23 % 4 = 3 stars.
    for (qint64 i = 0; i < level / 16; ++i)
        names << QStringLiteral("icon_level_crown");
    for (qint64 i = 0; i < (level % 16) / 4; ++i)
        names << QStringLiteral("icon_level_diamond");
    for (qint64 i = 0; i < level % 4; ++i)
        names << QStringLiteral("icon_level_star");
    return names;
}

void LQGradeView::setLevel(qint64 level)
{
    m_level = level;
    // Clears every subview, including any added from outside, so repeated calls do not pile up
    // badges.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();

    auto label = ui::Button::create(ui::Button::Type::Custom);
    label->setUserInteractionEnabled(false);
    label->setContentEdgeInsets({ kLabelInset, kLabelInset, kLabelInset, kLabelInset });
    label->setClipsToBounds(true);
    label->setCornerRadius(kLabelRadius);
    label->titleLabel()->setFont(ui::Font::system(kLabelFontSize));
    label->setTitle(QStringLiteral("LV.%1").arg(level));
    label->setTitleColor(LQColor::colorWithHex(kLabelTextHex));
    label->setBackgroundColor(LQColor::colorWithHex(kLabelBackgroundHex));
    label->sizeToFit();
    // Centring uses the height at this moment, so the frame must be set before the level; a later
    // resize does not move the row.
    label->setOrigin(QPointF(0, (height() - label->height()) / 2));
    addSubview(label);

    // Carries the right edge of the last item, from which the next icon starts 5 points further
    // on.
    qreal right = label->frame().right();
    for (const QString &name : iconNames()) {
        auto icon = ui::Button::create(ui::Button::Type::Custom);
        icon->setUserInteractionEnabled(false);
        icon->setImage(ui::Image::named(name));
        icon->sizeToFit();
        icon->setOrigin(QPointF(right + kSpacing, (height() - icon->height()) / 2));
        right = icon->frame().right();
        addSubview(icon);
    }
}
