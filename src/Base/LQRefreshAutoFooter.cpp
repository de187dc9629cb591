/*
 * Shows a load-more footer whose text and spinner follow the refresh state. prepare builds the two
 * subviews, stateDidChange picks the text and starts or stops the spinner, and placeSubviews
 * positions them. Each text change requests a new layout, because the spinner's place depends on
 * the width of the text.
 */
#include "LQRefreshAutoFooter.h"

#include "Font.h"

namespace
{
constexpr qreal kLabelPointSize = 13;
constexpr qreal kLoadingScale = 0.8;
const QColor kLabelColor(0x89, 0x89, 0x89);
const QString kIdleText = QStringLiteral("松手加载更多数据");
} // namespace

LQRefreshAutoFooter::LQRefreshAutoFooter(Callback refreshing)
    : RefreshFooter(std::move(refreshing))
{
}

void LQRefreshAutoFooter::prepare()
{
    setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), kHeight)));
    m_label = std::make_shared<ui::Label>();
    m_label->setTextColor(kLabelColor);
    m_label->setFont(ui::Font::system(kLabelPointSize, ui::Font::Weight::Light));
    m_label->setTextAlignment(Qt::AlignCenter);
    m_loading = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
    m_loading->sizeToFit();
    m_loading->setTransform(QTransform::fromScale(kLoadingScale, kLoadingScale));
    addSubview(m_label);
    addSubview(m_loading);
    // idleShownText is read here and on each change to Idle, so a text assigned in between appears
    // only at the next such change.
    showText(idleShownText.isEmpty() ? kIdleText : idleShownText);
}

void LQRefreshAutoFooter::placeSubviews()
{
    // The label spans the footer and centres its text, so that a footer
    // below the rows on screen lays out no text (nor loads its font).
    const QSizeF size = bounds().size();
    m_label->setFrame(QRectF(QPointF(0, 0), size));
    // A stopped spinner keeps its old place. The Refreshing state, which starts it, also calls
    // showText, and that requests the layout that places it.
    if (!m_loading->isAnimating())
        return;
    // The spinner's right edge touches the text's left edge.
    const qreal textWidth = m_label->sizeThatFits(size).width();
    const qreal spinnerWidth = m_loading->frame().width();
    // With a footer 320 wide, a text of 100 and a spinner of 16, the centre is at 160 - 50 - 8 =
    // 102; the spinner ends at 110, where the text begins.
    m_loading->setCenter(
        QPointF(size.width() / 2 - textWidth / 2 - spinnerWidth / 2, size.height() / 2));
}

void LQRefreshAutoFooter::stateDidChange(State, State newState)
{
    switch (newState) {
    case State::Idle:
        showText(idleShownText.isEmpty() ? kIdleText : idleShownText);
        spin(false);
        break;
    case State::Refreshing:
        showText(refreshingText);
        spin(true);
        break;
    case State::NoMoreData:
        showText(noMoreDataText);
        spin(false);
        break;
    // Neither state touches the footer, so the text and spinner of the previous state stay.
    case State::Pulling:
    case State::WillRefresh:
        break;
    }
}

void LQRefreshAutoFooter::spin(bool on)
{
    // The subviews exist only after prepare, so a state change before it must not reach them.
    if (!m_loading)
        return;
    if (on)
        m_loading->startAnimating();
    else
        m_loading->stopAnimating();
}

void LQRefreshAutoFooter::showText(const QString &text)
{
    if (!m_label)
        return;
    m_label->setText(text);
    setNeedsLayout();
}
