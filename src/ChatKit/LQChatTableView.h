#pragma once

#include "ActivityIndicator.h"
#include "LQTableView.h"
#include "RunLoop.h"

// The message list of a conversation. It holds no messages: its owner's data
// source does. It runs the owner's preload when pulled past its top (once per
// arming), shows a loading indicator above the first row with a time-out,
// scrolls to the newest row and tells whether the reader is near the bottom.
class LQChatTableView : public LQTableView
{
public:
    static constexpr qint64 kLoadingTimeOutMs = 5000;
    static constexpr qreal kLoadingInset = 30;
    static constexpr qreal kScrollSec = 0.35;

    // Gets the list's arming flag; writing true re-arms the list.
    using PreloadData = std::shared_ptr<std::function<void(bool &isAllowPreloading)>>;

    explicit LQChatTableView(const QRectF &frame = {}, Style style = Style::Plain);

    // The same callback again changes nothing; another one arms the list; none disarms it.
    void setPreloadData(PreloadData callback);
    const PreloadData &preloadData() const { return m_preloadData; }
    qreal preloadOffsetY = 0;
    bool isAllowPreloading = false;
    bool isLoading() const { return m_isLoading; }

    void setContentOffset(const QPointF &offset) override;
    using ScrollView::setContentOffset;
    void setActivityIndicatorActivity(bool show);
    ui::ActivityIndicator *indicator() const { return m_indicator.get(); }
    void scrollToBottomAnimate(bool animated, bool alwaysAtTop);
    // Within one screen height of the bottom-most position.
    bool isBottom() const;

protected:
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    ui::ActivityIndicator &ensureIndicator();
    void hideIndicator();

    PreloadData m_preloadData;
    bool m_isLoading = false;
    std::shared_ptr<ui::ActivityIndicator> m_indicator;
    platform::TimerHandle m_timer;
};
