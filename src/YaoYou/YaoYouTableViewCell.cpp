/*
 * Builds a friend row once in the constructor and refills it through setModel, which passes the
 * chosen name, levels and picture to two child views and then asks for a layout pass.
 * layoutSubviews places both views from the content view's size and reads the stored model again
 * to colour low-level names.
 */
#include "YaoYouTableViewCell.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQYaoYouStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kHeadX = 15;
constexpr qreal kHeadSide = 40;
constexpr qreal kNameGap = 12;
constexpr qreal kNameHeight = 20;
const QColor kSwipeRed { 0xFF, 0x3B, 0x30 };
const QColor kSwipeLightGrey { 0xC7, 0xC7, 0xCC };
} // namespace

YaoYouTableViewCell::YaoYouTableViewCell(const QString &reuseIdentifier)
    : LQBaseTableViewCell(Style::Default, reuseIdentifier)
{
    m_userHeaderView = std::make_shared<LQUserHeaderView>();
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    contentView().addSubview(m_userHeaderView);
    contentView().addSubview(m_nameLevelView);
    setSelectionStyle(SelectionStyle::None);
    addRightSwipeButtonsWithSwipeButtonModelArray(
        { std::make_shared<LQSwipeButtonModel>(QStringLiteral("换分组"), kSwipeRed),
            std::make_shared<LQSwipeButtonModel>(QStringLiteral("备注"), kSwipeLightGrey) });
}

QString YaoYouTableViewCell::shownName(const LQFriendInfosTableModel &model)
{
    if (!model.markname.isEmpty())
        return model.markname;
    // A friend whose profile has not come (or who has no name) is told by
    // the number, as a space names its user.
    if (model.nickname.isEmpty() && !model.uid.isEmpty())
        return QStringLiteral("耀号:%1").arg(model.uid);
    // Reached with an empty nickname when the uid is empty too, so the result can be an empty
    // string.
    return model.nickname;
}

QString YaoYouTableViewCell::placeholderName(const QString &sex)
{
    // toInt() gives 0 for empty or non-numeric text, so a friend without a known sex gets the same
    // picture as sex "0".
    return sex.toInt() == 0 ? LQYaoYouStyle::kHeadGirl : LQYaoYouStyle::kHeadBoy;
}

void YaoYouTableViewCell::setModel(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    // Stored before the null check: passing null drops the old model, while the child views keep
    // what they last showed.
    m_model = model;
    if (!model)
        return;
    m_nameLevelView->setDataWithName(
        shownName(*model), model->level, model->lev, QColor(Qt::black));
    m_userHeaderView->setHeaderImageWithHeaderUrl(
        model->face, ui::Image::named(placeholderName(model->sex)), model->level);
    setNeedsLayout();
}

void YaoYouTableViewCell::layoutSubviews()
{
    LQBaseTableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_userHeaderView->setFrame({ kHeadX, (box.height() - kHeadSide) / 2, kHeadSide, kHeadSide });
    // The name starts at 15 + 40 + 12 = 67 and stops 15 short of the right edge, so a box 320 wide
    // leaves it 238.
    const qreal nameX = kHeadX + kHeadSide + kNameGap;
    m_nameLevelView->setFrame(
        { nameX, (box.height() - kNameHeight) / 2, box.width() - nameX - kHeadX, kNameHeight });
    // Level text that is empty or not a number converts to 0 and therefore counts as plain.
    if (m_model && m_model->level.toInt() <= kPlainNameLevel && m_nameLevelView->nameLabel())
        m_nameLevelView->nameLabel()->setTextColor(Qt::black);
}
