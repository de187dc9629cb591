/*
 * Shows a sex-and-age badge and a constellation badge side by side. Both sit in m_view, an inner
 * container that layoutSubviews sizes to the pair and places in the bounds, so alignment moves one
 * frame. setDataWithSex fills the badges and lays out at once, while setAlignCenter only marks the
 * layout as due.
 */
#include "LQSexAgeStarView.h"

#include "Button.h"
#include "Font.h"
#include "LQSexAgeButton.h"
#include "Label.h"

namespace
{

constexpr qreal kStarCornerRadius = 2;
constexpr qreal kStarTitleFontSize = 10;
constexpr qreal kStarSideInset = 3;
constexpr auto kUnknownConstellation = "未知星座";

std::shared_ptr<ui::Button> makeBadge()
{
    auto badge = ui::Button::create(ui::Button::Type::Custom);
    badge->titleLabel()->setFont(ui::Font::system(kStarTitleFontSize));
    badge->setContentEdgeInsets({ 0, kStarSideInset, 0, kStarSideInset });
    badge->setTitleColor(Qt::white);
    badge->setClipsToBounds(true);
    badge->setCornerRadius(kStarCornerRadius);
    return badge;
}

} // namespace

LQSexAgeStarView::LQSexAgeStarView(const QRectF &frame)
    : ui::View(frame)
    , m_view(std::make_shared<ui::View>())
    , m_sexAgeButton(makeBadge())
    , m_starButton(makeBadge())
{
    setBackgroundColor(Qt::transparent);
    m_view->setUserInteractionEnabled(false);
    addSubview(m_view);
    LQSexAgeButton::applySexAndAge(*m_sexAgeButton, false, 0);
    // applySexAndAge leaves the title empty for age 0, so the starting " 0" has to be set after
    // it.
    m_sexAgeButton->setTitle(QStringLiteral(" 0"));
    m_view->addSubview(m_sexAgeButton);
    m_starButton->setTitle(QString::fromUtf8(kUnknownConstellation));
    m_starButton->setBackgroundImage(ui::Image::named("common_sex_background_purple"));
    m_view->addSubview(m_starButton);
}

void LQSexAgeStarView::setDataWithSex(qint64 sex, qint64 age, const QString &cons)
{
    // Only 1 counts as male here, whereas LQSexAgeButton::setDataWithSex takes any value but 0.
    LQSexAgeButton::applySexAndAge(*m_sexAgeButton, sex == 1, age);
    m_starButton->setHidden(cons.isEmpty());
    if (!cons.isEmpty())
        m_starButton->setTitle(cons);
    setNeedsLayout();
    layoutIfNeeded();
}

void LQSexAgeStarView::setAlignCenter(bool center)
{
    m_alignCenter = center;
    setNeedsLayout();
}

void LQSexAgeStarView::layoutSubviews()
{
    m_sexAgeButton->sizeToFit();
    // Without an age the fitted width is replaced; this has to come before the star badge is
    // placed, which starts from this badge's right edge.
    if (m_sexAgeButton->title().isEmpty())
        m_sexAgeButton->setWidth(kNoAgeWidth);
    m_starButton->sizeToFit();
    m_sexAgeButton->setOrigin(QPointF(0, 0));
    m_starButton->setOrigin(QPointF(m_sexAgeButton->frame().right() + kBadgeGap, 0));
    const QSizeF pair(m_starButton->frame().right(), m_sexAgeButton->frame().bottom());
    // A pair 80 wide and 16 high in bounds of 200 by 20 goes to x 60 when centred, else to x 0,
    // and to y 2 either way.
    const qreal x = m_alignCenter ? (bounds().width() - pair.width()) / 2 : 0;
    m_view->setFrame(QRectF(QPointF(x, (bounds().height() - pair.height()) / 2), pair));
}
