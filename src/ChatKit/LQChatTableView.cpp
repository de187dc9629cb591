#include "LQChatTableView.h"

#include "Log.h"
#include "Screen.h"

namespace
{
constexpr qreal kIndicatorY = -23;
constexpr qreal kIndicatorSize = 20;
} // namespace

LQChatTableView::LQChatTableView(const QRectF &frame, Style style)
    : LQTableView(frame, style)
{
    setSeparatorStyle(SeparatorStyle::None);
    setBackgroundColor(Qt::transparent);
    setKeyboardDismissMode(KeyboardDismissMode::OnDrag);
    setAllowsSelection(false);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
}

void LQChatTableView::setPreloadData(PreloadData callback)
{
    if (callback == m_preloadData)
        return;
    m_preloadData = std::move(callback);
    isAllowPreloading = m_preloadData && *m_preloadData;
}

void LQChatTableView::setContentOffset(const QPointF &offset)
{
    LQTableView::setContentOffset(offset);
    if (!isAllowPreloading || offset.y() > preloadOffsetY)
        return;
    LQLog(QStringLiteral("ChatTableView 开始更新数据"));
    isAllowPreloading = false;
    // Held while it runs: the callback may set another one.
    const PreloadData callback = m_preloadData;
    if (callback && *callback)
        (*callback)(isAllowPreloading);
}

ui::ActivityIndicator &LQChatTableView::ensureIndicator()
{
    if (!m_indicator) {
        m_indicator = std::make_shared<ui::ActivityIndicator>();
        m_indicator->setStyle(ui::ActivityIndicator::Style::Gray);
        m_indicator->setHidesWhenStopped(true);
        m_indicator->setHidden(true);
        addSubview(m_indicator);
    }
    return *m_indicator;
}

void LQChatTableView::setActivityIndicatorActivity(bool show)
{
    if (!show) {
        hideIndicator();
        return;
    }
    setContentInset(ui::EdgeInsets { kLoadingInset, 0, 0, 0 });
    ui::ActivityIndicator &indicator = ensureIndicator();
    indicator.setFrame(QRectF(
        (bounds().width() - kIndicatorSize) / 2, kIndicatorY, kIndicatorSize, kIndicatorSize));
    indicator.startAnimating();
    // A second showing restarts the time-out; it only hides the indicator.
    m_timer = platform::RunLoop::main().after(kLoadingTimeOutMs, [this] { hideIndicator(); });
    m_isLoading = true;
}

void LQChatTableView::hideIndicator()
{
    setContentInset(ui::EdgeInsets {});
    m_timer.cancel();
    if (m_indicator)
        m_indicator->stopAnimating();
    m_isLoading = false;
}

void LQChatTableView::scrollToBottomAnimate(bool animated, bool alwaysAtTop)
{
    // The scroll view's own motion moves the offset frame by frame, so rows are
    // laid out as they come into view; an animation of the bounds would show the
    // old place with rows laid out only for the new one, a blank list.
    setContentOffset(bottomContentOffset(alwaysAtTop), animated, qint64(kScrollSec * 1000));
}

bool LQChatTableView::isBottom() const
{
    const qreal bottomMost = contentSize().height() - (frame().height() - contentInset().bottom);
    return contentOffset().y() + ui::Screen::main().bounds().height() >= bottomMost;
}

void LQChatTableView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    // Touching the list closes the chat input's keyboard.
    if (ui::Responder *first = ui::Responder::firstResponder())
        first->resignFirstResponder();
    LQTableView::touchesBegan(touches, event);
}
