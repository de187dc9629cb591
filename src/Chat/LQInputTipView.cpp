/*
 * Lays out a one-line strip: a round portrait, the name beside it and a content label after the
 * name. The constructor builds the three subviews with provisional frames, then hands the texts to
 * setupName(), which stores them and calls layoutStrip() to measure the name and fill the views.
 * Later calls to setupName() take the same path, so the subviews are made once and only refreshed.
 */
#include "LQInputTipView.h"

#include "Button.h"
#include "Font.h"
#include "LQButtonWebImage.h"
#include "LQColor.h"
#include "Label.h"

#include <QFontMetricsF>

namespace
{
constexpr qreal kPortraitX = 10;
constexpr qreal kInset = 3;
constexpr qreal kNameGap = 5;
constexpr qreal kNameMaxWidth = 200;
constexpr qreal kFontPt = 12;
constexpr qreal kContentWidth = 250;
} // namespace

LQInputTipView::LQInputTipView(
    const QRectF &frame, const QString &face, const QString &name, const QString &content)
    : View(frame)
{
    setBackgroundColor(Qt::white);
    const qreal h = frame.height();
    // A 30-point strip gives a side of 24, and half of that, 12, as corner radius turns the square
    // into a circle.
    const qreal side = h - 2 * kInset;
    m_portrait
        = ui::Button::create(ui::Button::Type::Custom, QRectF(kPortraitX, kInset, side, side));
    m_portrait->setCornerRadius(side / 2);
    m_portrait->setClipsToBounds(true);
    addSubview(m_portrait);
    m_nameBtn = ui::Button::create(
        ui::Button::Type::Custom, QRectF(2 * kPortraitX + side, kInset, 50, 25));
    m_nameBtn->setTitleColor(LQColor::colorWithHex(QStringLiteral("#212223")));
    m_nameBtn->titleLabel()->setFont(ui::Font::system(kFontPt));
    m_nameBtn->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    addSubview(m_nameBtn);
    m_content = std::make_shared<ui::Label>(
        QRectF(m_nameBtn->frame().right(), kInset, kContentWidth, side));
    m_content->setFont(ui::Font::system(kFontPt));
    addSubview(m_content);
    // setupName() takes the name before the face, the constructor the face before the name. All
    // are QString, so the compiler cannot catch a swap.
    setupName(name, face, content);
}

std::shared_ptr<LQInputTipView> LQInputTipView::tipViewWithFrame(
    const QRectF &frame, const QString &face, const QString &name, const QString &content)
{
    return std::make_shared<LQInputTipView>(frame, face, name, content);
}

void LQInputTipView::setupName(const QString &name, const QString &face, const QString &content)
{
    m_face = face;
    m_name = name;
    m_contentText = content;
    layoutStrip();
}

void LQInputTipView::layoutStrip()
{
    LQButtonWebImage::setWebBackgroundImageWithSubURLString(
        *m_portrait, m_face, ui::Image::named(QStringLiteral("icon_head_default")));
    const QFontMetricsF metrics(ui::Font::system(kFontPt));
    const QSizeF size = metrics
                            .boundingRect(QRectF(0, 0, kNameMaxWidth, m_nameBtn->height()),
                                Qt::TextSingleLine, m_name)
                            .size();
    m_content->setX(m_nameBtn->x() + size.width());
    const QRectF portrait = m_portrait->frame();
    // The button takes the measured size of the text, so its width follows the name. With a
    // 24-point portrait it starts at 10 + 24 + 5 = 39.
    m_nameBtn->setFrame(QRectF(portrait.right() + kNameGap, 0, size.width(), size.height()));
    m_nameBtn->setCenterY(height() / 2);
    m_nameBtn->setTitle(m_name);
    m_content->setText(m_contentText);
}
