#pragma once

#include "Button.h"
#include "View.h"

// The tab bar's own look over the platform bar: the messages button on the
// left, the rooms button in the centre, the personal-space button on the
// right, and the unread badge of the messages button. It takes no touches:
// taps fall through to the platform bar's slots beneath it.
class LQCustomTabBar : public ui::View
{
public:
    static constexpr qreal kHeight = 49;

    explicit LQCustomTabBar(const QRectF &frame);
    ~LQCustomTabBar() override;

    ui::Button *yaoXinBtn() const { return m_yaoXinBtn.get(); }
    ui::Button *vevOzevBtn() const { return m_vevOzevBtn.get(); }
    ui::Button *yaoYouBtn() const { return m_yaoYouBtn.get(); }
    ui::Button *unreadCountBtn() const { return m_unreadCountBtn.get(); }

    // Recounts the unread of the conversation list and the user's counters.
    void initData();
    void calculateUnread();
    void setupButtonImage();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeButton(const char *logLine);

    std::shared_ptr<ui::Button> m_yaoXinBtn;
    std::shared_ptr<ui::Button> m_vevOzevBtn;
    std::shared_ptr<ui::Button> m_yaoYouBtn;
    std::shared_ptr<ui::Button> m_unreadCountBtn;
    QString m_badgeImageName;
};
