#pragma once

#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The strip above a group message: the sender's nickname and, for a level
// above 0 that the level table knows, its badge 3 points beside it.
class LQGroupChatCellHeadView : public ui::View
{
public:
    static constexpr qreal kNicknameWidth = 30;
    static constexpr qreal kBadgeSide = 15;
    static constexpr qreal kBadgeGap = 3;

    explicit LQGroupChatCellHeadView(const QRectF &frame);

    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    // The key of the badge shown, empty for none.
    const QString &levelIconKey() const { return m_levelIconKey; }
    // Set: the next layout pass lines the strip up on the right, then clears it.
    bool shouldShowOnRight = false;

    void setupHeadViewWithNickname(const QString &nickname, const QString &level);
    void layoutSubviews() override;

private:
    void initNicknameButton();
    void initLevelImageView();

    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    QString m_levelIconKey;
};
