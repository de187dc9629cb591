/*
 * Fills a conversation row, treating gift notices, the service account and friend requests apart
 * from ordinary chats. setModel hands the model to the base class, picks the name, head picture,
 * level and placeholder by row kind, and finishes with the base class's fillCommon.
 */
#include "LQNewSingleChatTableViewCell.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinStyle.h"

namespace
{
constexpr qreal kHeadSide = 50;
constexpr qreal kHeadX = 10;
constexpr qreal kRing = 1;
constexpr qreal kNameFontSize = 17;
constexpr qreal kTimeColumn = 60;
} // namespace

LQNewSingleChatTableViewCell::LQNewSingleChatTableViewCell(const QString &reuseIdentifier)
    : LQYaoXinCell(reuseIdentifier)
{
    m_headerView = std::make_shared<LQUserHeaderView>(QRectF(0, 0, kHeadSide, kHeadSide));
    m_headerView->setBorder(kRing);
    m_headerView->setUserInteractionEnabled(false);
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_nameLevelView->setFontsize(kNameFontSize);
    contentView().addSubview(m_headerView);
    contentView().addSubview(m_nameLevelView);
}

void LQNewSingleChatTableViewCell::setModel(const std::shared_ptr<LQYaoXinModel> &model)
{
    // A null model is passed on too, yet the head and name keep their earlier content.
    keep(model);
    if (!model)
        return;
    const LQYaoXinRowKind kind = LQYaoXinRows::kindOf(model->typeId);
    const QString name = LQYaoXinRows::peerName(*model);
    QString headKey = model->face;
    QString headLevel = model->level;
    ui::Image placeholder = ui::Image::named(LQYaoXinStyle::kHeadPlaceholder);
    if (kind == LQYaoXinRowKind::GiftAward) {
        m_nameLevelView->setDataWithName(
            LQYaoXinStyle::kGiftTitle, QString(), QString(), LQNameLevelView::None, Qt::black);
        // The count is written into the shared model, not just this cell, so other holders of the
        // model see it as well.
        model->unread = LQYaoXinRows::giftAwardCount();
    } else if (kind == LQYaoXinRowKind::SingleChat && model->uid == LQYaoXinRows::kServiceUid) {
        m_nameLevelView->setDataWithName(
            LQYaoXinStyle::kServiceTitle, QString(), QString(), LQNameLevelView::None, Qt::black);
        // The service row ignores the picture and level in the model and supplies its own
        // placeholder with level "0".
        headKey.clear();
        headLevel = QStringLiteral("0");
        placeholder = ui::Image::named(LQYaoXinStyle::kServiceHead);
    } else {
        m_nameLevelView->setDataWithName(name, model->level, model->lev, Qt::black);
        if (kind == LQYaoXinRowKind::FriendRequest)
            model->unread = LQYaoXinRows::friendRequestCount();
    }
    m_headerView->setHeaderImageWithHeaderUrl(headKey, placeholder, headLevel);
    // The flag is also true for the service account, whose kind is SingleChat.
    fillCommon(kind == LQYaoXinRowKind::SingleChat);
}

void LQNewSingleChatTableViewCell::layoutSubviews()
{
    LQYaoXinCell::layoutSubviews();
    const qreal h = bounds().height();
    m_headerView->setFrame({ kHeadX, (h - kHeadSide) / 2, kHeadSide, kHeadSide });
    // The name stops 60 points before the right edge to leave that column to the time.
    m_nameLevelView->setFrame(
        { kTextX, kTitleY, bounds().width() - kTextX - kTimeColumn, kTitleHeight + 2 });
}
