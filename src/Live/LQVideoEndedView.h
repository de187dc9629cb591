#pragma once

#include "View.h"

#include <QVariantMap>

#include <functional>
#include <vector>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQNameLevelView;
class LQUserHeaderView;

// A viewer's view of an ended live: the anchor's head and name, the onlookers,
// follow, share and leave. Each button reports its tag: 0 close, 1 QQ,
// 2 WeChat, 3 WeChat Moments, 4 Weibo, 5 follow.
class LQVideoEndedView : public ui::View
{
public:
    enum Tag {
        Close = 0,
        QQ = 1,
        Wechat = 2,
        Circle = 3,
        Weibo = 4,
        Follow = 5,
        OfficialClose = 6
    };

    explicit LQVideoEndedView(const QRectF &frame = {});

    // An empty dictionary changes nothing.
    void updateViewWithDataDict(const QVariantMap &dict, bool islike);
    void updateLikeBtnWithIsLike(bool isLike);
    // The onlookers' markup: the count white, then " 真人围观"; no count reads "0".
    static QString onlookersMarkup(const QVariant &looknum);

    std::function<void(int tag)> clickBlock;

    LQUserHeaderView &userHeaderView() const { return *m_userHeaderView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }
    ui::Label &onlookersLabel() const { return *m_onlookersLabel; }
    ui::Button &likeButton() const { return *m_likeButton; }
    ui::ImageView &bgHeaderImageView() const { return *m_bgHeaderImageView; }
    // The button carrying a tag.
    ui::Button *buttonWithTag(int tag) const;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> addButton(int tag);

    std::shared_ptr<ui::ImageView> m_bgHeaderImageView;
    std::shared_ptr<ui::View> m_dimView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LQUserHeaderView> m_userHeaderView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_onlookersLabel;
    std::shared_ptr<ui::Label> m_shareLabel;
    std::vector<std::shared_ptr<ui::Button>> m_shareButtons;
    std::shared_ptr<ui::Button> m_likeButton;
    std::shared_ptr<ui::Button> m_closeButton;
};
