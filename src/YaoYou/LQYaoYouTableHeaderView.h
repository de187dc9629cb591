#pragma once

#include "View.h"

#include <array>
#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The strip over the friend groups: "添加耀友" (tag 1), "耀友申请" (2) with
// the badge of applications not yet looked at, and "通讯录" (3). The badge
// follows "FriendRequestCountChanged"; taps go to headerClickBlock.
class LQYaoYouTableHeaderView : public ui::View
{
public:
    // How the badge shows a count; counts of 0 or less hide it and leave
    // the picture and title as they were (empty image name here).
    struct Badge {
        bool hidden = true;
        QString imageName;
        QString title;
        // Points added to the fitted width.
        qreal extraWidth = 0;
    };
    static Badge badgeFor(qint64 count);

    explicit LQYaoYouTableHeaderView(const QRectF &frame);
    ~LQYaoYouTableHeaderView() override;

    std::function<void(int tag)> headerClickBlock;

    // Reads the signed-in user's counter and redraws the badge.
    void applyCountSet();
    qint64 unhandleCount() const { return m_unhandleCount; }

    ui::Button *entry(int tag) const;
    ui::ImageView *entryBackground(int tag) const;
    ui::Button *badgeButton() const { return m_badgeButton.get(); }
    QString badgeImageName() const { return m_badgeImageName; }
    QString entryBackgroundName(int tag) const;

    void layoutSubviews() override;

private:
    struct Entry {
        std::shared_ptr<ui::ImageView> background;
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::Label> caption;
        QString backgroundName;
    };
    void setupEntry(int tag, const QString &icon, const QString &caption);
    void setEntryBackground(int tag, const QString &name);

    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::View> m_headerBgView;
    std::shared_ptr<ui::View> m_yaoXinImageView;
    std::array<Entry, 3> m_entries;
    std::shared_ptr<ui::Button> m_badgeButton;
    QString m_badgeImageName;
    qint64 m_unhandleCount = 0;
};
