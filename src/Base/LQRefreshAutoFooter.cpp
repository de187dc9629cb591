#include "LQRefreshAutoFooter.h"

#include <QFont>
#include <QFontMetricsF>

namespace {
constexpr qreal kLabelPointSize = 13;
constexpr qreal kLoadingSide = 20;
constexpr qreal kLoadingScale = 0.8;
const QString kIdleText = QStringLiteral("松手加载更多数据");

QSizeF textSize(const QString &text)
{
    QFont font;
    font.setPixelSize(int(kLabelPointSize));
    font.setWeight(QFont::Light);
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}
} // namespace

LQRefreshAutoFooter::LQRefreshAutoFooter(Callback refreshing) : RefreshFooter(std::move(refreshing))
{
}

void LQRefreshAutoFooter::prepare()
{
    setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), kHeight)));
    m_label = std::make_shared<View>();
    m_loading = std::make_shared<View>(QRectF(0, 0, kLoadingSide, kLoadingSide));
    addSubview(m_label);
    addSubview(m_loading);
    showText(kIdleText);
}

void LQRefreshAutoFooter::placeSubviews()
{
    const QSizeF size = bounds().size();
    const QSizeF labelSize = m_label->bounds().size();
    m_label->setFrame(QRectF(size.width() / 2 - labelSize.width() / 2,
                             size.height() / 2 - labelSize.height() / 2, labelSize.width(),
                             labelSize.height()));
    // The spinner's right edge touches the label's left edge.
    const qreal side = kLoadingSide * kLoadingScale;
    const qreal centerX = size.width() / 2 - labelSize.width() / 2 - side / 2;
    m_loading->setFrame(QRectF(centerX - side / 2, size.height() / 2 - side / 2, side, side));
}

void LQRefreshAutoFooter::stateDidChange(State, State newState)
{
    switch (newState) {
    case State::Idle:
        showText(kIdleText);
        m_spinning = false;
        break;
    case State::Refreshing:
        showText(refreshingText);
        m_spinning = true;
        break;
    case State::NoMoreData:
        showText(noMoreDataText);
        m_spinning = false;
        break;
    case State::Pulling:
    case State::WillRefresh:
        break;
    }
    if (m_loading)
        m_loading->setHidden(!m_spinning);
}

void LQRefreshAutoFooter::showText(const QString &text)
{
    m_labelText = text;
    if (!m_label)
        return;
    m_label->setFrame(QRectF(m_label->frame().topLeft(), textSize(text)));
    setNeedsLayout();
}
