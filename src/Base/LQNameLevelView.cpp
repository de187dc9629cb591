/*
 * Shows a nickname in its level's colour with an optional icon or number badge after it. The
 * shorter setDataWithName overloads choose a badge type and end in the five-argument one, which
 * fills the subviews, settles the type and calls updateFrame. updateFrame measures the name and
 * derives the badge height, and layoutSubviews places name, badge and veil from these stored
 * values. A change of text or font therefore has to pass through updateFrame, while a change of
 * alignment needs only a new layout.
 */
#include "LQNameLevelView.h"

#include "Font.h"
#include "LQButtonWebImage.h"
#include "LQColor.h"
#include "LQFillImageButton.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "UserText.h"

#include <cmath>

namespace
{

constexpr qreal kDefaultFontSize = 14;
constexpr qreal kBadgeGap = 4;
constexpr qreal kIconHeightShare = 0.85;
constexpr qreal kIconBadgeWidthShare = 2.5;
constexpr qreal kNumberHeightShare = 0.8;
constexpr qreal kNumberFontShare = 0.7;
constexpr auto kNoColourHex = "ffffff";
constexpr auto kNumberBadgeHex = "#fdd061";
constexpr qreal kScrimPadX = 8;
constexpr qreal kScrimPadY = 1;

} // namespace

LQNameLevelView::LQNameLevelView(const QRectF &frame)
    : ui::View(frame)
    , m_view(std::make_shared<ui::View>())
    , m_nameLabel(std::make_shared<ui::Label>())
    , m_levelButton(std::make_shared<LQFillImageButton>(ui::ContentMode::ScaleAspectFit))
{
    setBackgroundColor(Qt::transparent);
    m_view->setUserInteractionEnabled(false);
    addSubview(m_view);
    m_nameLabel->setFont(ui::Font::system(kDefaultFontSize));
    m_view->addSubview(m_nameLabel);
    m_levelButton->setUserInteractionEnabled(false);
    m_levelButton->setTitleColor(Qt::white);
    m_view->addSubview(m_levelButton);
}

void LQNameLevelView::setDataWithName(
    const QString &name, const QString &level, const QColor &defaultNameColor)
{
    setDataWithName(name, level, QString(), Icon, defaultNameColor);
}

// A string literal as third argument would convert to bool before QString; the const char overload
// in the class catches it and treats it as a number.
void LQNameLevelView::setDataWithName(
    const QString &name, const QString &level, bool icon, const QColor &defaultNameColor)
{
    setDataWithName(name, level, QString(), icon ? Icon : None, defaultNameColor);
}

void LQNameLevelView::setDataWithName(const QString &name, const QString &level,
    const QString &number, const QColor &defaultNameColor)
{
    setDataWithName(name, level, number, Number, defaultNameColor);
}

void LQNameLevelView::setDataWithName(const QString &name, const QString &level,
    const QString &number, unsigned levelType, const QColor &defaultNameColor)
{
    m_levelType = levelType;
    m_nameLabel->setText(ui::UserText::name(name));
    if (!level.isEmpty())
        m_levelModel = LQLevelTable::entryForLevel(level);
    const QColor fallback = defaultNameColor.isValid() ? defaultNameColor : QColor(Qt::white);
    // A level colour of "ffffff" counts as no colour, so the name takes the caller's default, or
    // white if that is invalid.
    const bool ownColour = m_levelModel && m_levelModel->color != QLatin1String(kNoColourHex);
    m_textColor = ownColour ? LQColor::colorWithHex(m_levelModel->color) : fallback;
    m_nameLabel->setTextColor(m_textColor);
    if (m_scrim)
        m_scrim->setBackgroundColor(LQColor::scrimUnder(m_textColor));

    // A badge with nothing to show falls back to None, so that no width is kept for it.
    // levelType() then returns this settled type, not the requested one.
    if (m_levelType == Icon) {
        if (!m_levelModel) {
            m_levelType = None;
        } else {
            m_levelButton->setImageContentMode(ui::ContentMode::ScaleAspectFit);
            m_levelButton->setAlignsImageTopLeft(true);
            m_levelButton->setBackgroundColor(Qt::transparent);
            m_levelButton->setTitle(QString());
            LQButtonWebImage::setWebImageWithSubURLString(
                *m_levelButton, m_levelModel->icon, ui::Image());
        }
    } else if (m_levelType == Number) {
        if (number.isEmpty()) {
            m_levelType = None;
        } else {
            // A colour given through setLevelColor before this call wins over the default badge
            // colour.
            if (!m_levelColor.isValid())
                m_levelColor = LQColor::colorWithHex(kNumberBadgeHex);
            m_levelButton->setBackgroundColor(m_levelColor);
            // Both badge types share one button: the icon branch empties the title, and this one
            // hands over an empty address and picture.
            LQButtonWebImage::setWebImageWithSubURLString(*m_levelButton, QString(), ui::Image());
            m_levelButton->setTitle(number);
        }
    } else {
        m_levelType = None;
    }
    updateFrame();
}

void LQNameLevelView::setOnPicture(bool onPicture)
{
    // The veil's existence is the state, so a repeated call changes nothing.
    if (onPicture == bool(m_scrim))
        return;
    if (onPicture) {
        m_scrim = std::make_shared<ui::View>();
        m_scrim->setUserInteractionEnabled(false);
        m_scrim->setBackgroundColor(LQColor::scrimUnder(m_textColor));
        // Below the label, or the veil would cover the name.
        m_view->insertSubviewBelow(m_scrim, m_nameLabel.get());
    } else {
        m_scrim->removeFromSuperview();
        m_scrim.reset();
    }
    setNeedsLayout();
}

void LQNameLevelView::setAlignment(unsigned alignment)
{
    m_alignment = alignment;
    setNeedsLayout();
}

void LQNameLevelView::setFontsize(qreal size)
{
    m_fontsize = size;
    updateFrame();
}

void LQNameLevelView::updateFrame()
{
    // A size of 0 means none was set and keeps the label's present font.
    if (m_fontsize > 0)
        m_nameLabel->setFont(ui::Font::system(m_fontsize));
    m_nameLabel->sizeToFit();
    // Kept apart from the label's frame, which a narrow layout may squeeze.
    m_nameSize = m_nameLabel->size();
    const qreal labelHeight = m_nameSize.height();
    switch (m_levelType) {
    case Icon:
        // A label 20 high gives an icon badge 17 high, for which badgeSize keeps 42.5 of width.
        m_badgeHeight = kIconHeightShare * labelHeight;
        // Clears the clipping and rounding that a number badge may have left on the shared button.
        m_levelButton->setClipsToBounds(false);
        m_levelButton->setCornerRadius(0);
        break;
    case Number:
        // The cast to float drops tiny rounding errors before ceil: 16.0000000000001 gives 16, not
        // 17.
        m_badgeHeight = std::ceil(float(kNumberHeightShare * labelHeight));
        m_levelButton->setClipsToBounds(true);
        m_levelButton->setCornerRadius(m_badgeHeight / 2);
        m_levelButton->titleLabel()->setFont(ui::Font::system(
            kNumberFontShare * ui::Font::pointSize(m_nameLabel->font()), ui::Font::Weight::Light));
        setNeedsDisplay();
        break;
    default:
        m_badgeHeight = 0;
        break;
    }
    setNeedsLayout();
    // Lays out at once, so the frames are up to date when the setter returns.
    layoutIfNeeded();
}

QSizeF LQNameLevelView::badgeSize() const
{
    if (m_levelType == Icon) {
        // Room for a wide icon; the icon sits at the left of it.
        return { kIconBadgeWidthShare * m_badgeHeight, m_badgeHeight };
    }
    if (m_levelType == Number) {
        const qreal title = m_levelButton->titleLabel()->sizeThatFits(QSizeF()).width();
        // At height 16 a title 20 wide gives 20 + 9.6 = 29.6. A title 5 wide gives only 14.6, so
        // the height wins and the badge is a circle.
        return { std::max(m_badgeHeight, title + m_badgeHeight * 0.6), m_badgeHeight };
    }
    return { 0, 0 };
}

void LQNameLevelView::layoutSubviews()
{
    m_view->setFrame(bounds());
    const QSizeF label = m_nameSize;
    const QSizeF badge = badgeSize();
    const qreal gap = badge.width() > 0 ? kBadgeGap : 0;
    // When space is short the name gives way, not the badge: in a width of 100, a name of 80, a
    // gap of 4 and a badge of 30 need 114, so the name gets 66.
    const qreal content = std::min(bounds().width(), label.width() + gap + badge.width());
    qreal x = 0;
    if (activePlacement() == Center)
        x = (bounds().width() - content) / 2;
    else if (activePlacement() == Trailing)
        x = bounds().width() - content;
    // A badge wider than the view would make this negative.
    const qreal labelWidth = std::max(0.0, content - gap - badge.width());
    m_nameLabel->setFrame(
        QRectF(x, (bounds().height() - label.height()) / 2, labelWidth, label.height()));
    m_levelButton->setFrame(QRectF(x + labelWidth + gap, (bounds().height() - badge.height()) / 2,
        badge.width(), badge.height()));
    if (m_scrim) {
        const QRectF veil
            = m_nameLabel->frame().adjusted(-kScrimPadX, -kScrimPadY, kScrimPadX, kScrimPadY);
        m_scrim->setFrame(veil);
        m_scrim->setCornerRadius(veil.height() / 2);
        // With no room for the name, the padding alone would still show as a veil 16 wide.
        m_scrim->setHidden(labelWidth <= 0);
    }
}
