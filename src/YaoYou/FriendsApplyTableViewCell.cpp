/*
 * Builds and lays out one friend application row. The constructor creates the subviews once,
 * setModel fills them and shows either the accept button or the "已添加" label, and layoutSubviews
 * gives both the same rectangle. A tap does not change the row: it only goes to acceptBtnClick,
 * and a new state shows once setModel is called again.
 */
#include "FriendsApplyTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQYaoYouStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kHeadX = 15;
constexpr qreal kHeadSide = 46;
constexpr qreal kTextGap = 12;
constexpr qreal kNameHeight = 20;
constexpr qreal kReasonHeight = 18;
constexpr qreal kReasonFont = 13;
constexpr qreal kButtonSize[2] = { 56, 28 };
constexpr qreal kButtonFont = 14;
constexpr qreal kCorner = 4;
} // namespace

FriendsApplyTableViewCell::FriendsApplyTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_userHeaderView = std::make_shared<LQUserHeaderView>();
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_reasonLabel = std::make_shared<ui::Label>();
    m_reasonLabel->setFont(ui::Font::system(kReasonFont));
    m_reasonLabel->setTextColor(LQYaoYouStyle::kReasonText);
    m_acceptBtn = std::make_shared<ui::Button>();
    m_acceptBtn->setTitle(QStringLiteral("接受"));
    m_acceptBtn->setTitleColor(Qt::white);
    m_acceptBtn->titleLabel()->setFont(ui::Font::system(kButtonFont));
    m_acceptBtn->setBackgroundColor(LQYaoYouStyle::kAccent);
    m_acceptBtn->setCornerRadius(kCorner);
    // The callback is looked up at each tap, so it may be set or replaced after construction;
    // while it is empty a tap does nothing.
    m_acceptBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (acceptBtnClick)
            acceptBtnClick(*this);
    });
    m_agreedLabel = std::make_shared<ui::Label>();
    m_agreedLabel->setText(QStringLiteral("已添加"));
    m_agreedLabel->setFont(ui::Font::system(kButtonFont));
    m_agreedLabel->setTextColor(LQYaoYouStyle::kReasonText);
    m_agreedLabel->setTextAlignment(Qt::AlignCenter);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQYaoYouStyle::kSeparator);
    // The list type is spelled out because the members point to different classes and must all
    // convert to View::Ptr.
    for (const auto &part : std::initializer_list<ui::View::Ptr> { m_userHeaderView,
             m_nameLevelView, m_reasonLabel, m_acceptBtn, m_agreedLabel, m_separator })
        contentView().addSubview(part);
    setSelectionStyle(SelectionStyle::None);
}

void FriendsApplyTableViewCell::setModel(const std::shared_ptr<LQFriendApplyModel> &model)
{
    // The model is stored even when null, so model() follows the last call, while the views keep
    // what they showed before.
    m_model = model;
    if (!model)
        return;
    m_nameLevelView->setDataWithName(model->nickname, model->level, model->lev, QColor(Qt::black));
    m_reasonLabel->setText(model->reason);
    m_userHeaderView->setHeaderImageWithHeaderUrl(
        model->face, ui::Image::named(LQYaoYouStyle::kHeadDefault), model->level);
    // Exactly one of the two is visible, which is why they can share a frame.
    const bool open = isOpen(*model);
    m_acceptBtn->setHidden(!open);
    m_agreedLabel->setHidden(open);
    setNeedsLayout();
}

void FriendsApplyTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_userHeaderView->setFrame({ kHeadX, (box.height() - kHeadSide) / 2, kHeadSide, kHeadSide });
    const QRectF button(box.width() - kHeadX - kButtonSize[0], (box.height() - kButtonSize[1]) / 2,
        kButtonSize[0], kButtonSize[1]);
    m_acceptBtn->setFrame(button);
    m_agreedLabel->setFrame(button);
    // At a width of 375 the button starts at 375 - 15 - 56 = 304 and the text at 15 + 46 + 12 =
    // 73, which leaves 304 - 12 - 73 = 219 for name and reason.
    const qreal textX = kHeadX + kHeadSide + kTextGap;
    const qreal textWidth = button.left() - kTextGap - textX;
    // Name, a gap of 4 and reason are centred as one block: at height 66 it starts at (66 - 20 -
    // 18 - 4) / 2 = 12.
    const qreal top = (box.height() - kNameHeight - kReasonHeight - 4) / 2;
    m_nameLevelView->setFrame({ textX, top, textWidth, kNameHeight });
    m_reasonLabel->setFrame({ textX, top + kNameHeight + 4, textWidth, kReasonHeight });
    m_separator->setFrame({ textX, box.height() - 0.5, box.width() - textX, 0.5 });
}
