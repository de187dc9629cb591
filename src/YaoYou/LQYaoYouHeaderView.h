#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
}

// The older friends header: the applications button with the badge of
// applications not yet looked at (following "FriendRequestCountChanged"),
// and the add-friend button. Each runs its optional callback first.
class LQYaoYouHeaderView : public ui::View
{
public:
    static inline const QString kBadgeImage = QStringLiteral("icon_unread_circle");

    explicit LQYaoYouHeaderView(const QRectF &frame);
    ~LQYaoYouHeaderView() override;

    std::function<void()> friendApplyClick;
    std::function<void()> addFriendClick;

    // Reads the signed-in user's counter: below 1 hides the badge, else it
    // shows the count, however large.
    void applyCountSet();
    void newFriendClick();
    void addFriendTapped();

    ui::Button &friendNewButton() const { return *m_friendNewButton; }
    ui::Button &friendAddButton() const { return *m_friendAddButton; }
    ui::Button &badgeButton() const { return *m_badgeButton; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_friendNewButton;
    std::shared_ptr<ui::Button> m_friendAddButton;
    std::shared_ptr<ui::Button> m_badgeButton;
};
