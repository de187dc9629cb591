#include "LQSingleChatTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kHeadSide = 50;
constexpr qreal kHeadX = 10;
constexpr qreal kNameFontSize = 17;
constexpr qreal kMarkSide = 16;
constexpr qreal kMarkGap = 4;
constexpr qreal kTimeColumn = 60;
const QString kBrand = QStringLiteral("耀耀");
} // namespace

LQSingleChatTableViewCell::LQSingleChatTableViewCell(const QString &reuseIdentifier)
    : LQYaoXinCell(reuseIdentifier)
{
    m_headPicImageView = std::make_shared<ui::ImageView>();
    m_headPicImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_headPicImageView->setClipsToBounds(true);
    m_nameLabel = std::make_shared<ui::Label>();
    m_nameLabel->setFont(ui::Font::system(kNameFontSize));
    m_nameLabel->setTextColor(Qt::black);
    m_officialIcon
        = std::make_shared<ui::ImageView>(ui::Image::named(LQYaoXinStyle::kOfficialMark));
    m_officialIcon->setHidden(true);
    contentView().addSubview(m_headPicImageView);
    contentView().addSubview(m_nameLabel);
    contentView().addSubview(m_officialIcon);
}

void LQSingleChatTableViewCell::setModel(const std::shared_ptr<LQYaoXinModel> &model)
{
    keep(model);
    if (!model)
        return;
    m_officialIcon->setHidden(true);
    const LQYaoXinRowKind kind = LQYaoXinRows::kindOf(model->typeId);
    QString title;
    switch (kind) {
    case LQYaoXinRowKind::SingleChat:
        title = ui::UserText::name(LQYaoXinRows::peerName(*model));
        break;
    case LQYaoXinRowKind::GiftAward:
        title = LQYaoXinStyle::kGiftTitle;
        model->unread = LQYaoXinRows::giftAwardCount();
        break;
    case LQYaoXinRowKind::FriendRequest:
        title = ui::UserText::name(model->nickname);
        model->unread = LQYaoXinRows::friendRequestCount();
        break;
    case LQYaoXinRowKind::OfficialMessage:
        title = QStringLiteral("%1官方").arg(kBrand);
        m_officialIcon->setHidden(false);
        break;
    case LQYaoXinRowKind::NotificationMessage:
        title = QStringLiteral("%1通知").arg(kBrand);
        model->unread = LQYaoXinRows::notificationUnread();
        m_officialIcon->setHidden(false);
        break;
    case LQYaoXinRowKind::RecommendAnchor:
        title = ui::UserText::name(model->nickname);
        break;
    default:
        break;
    }
    QString fixedHead;
    if (kind == LQYaoXinRowKind::OfficialMessage)
        fixedHead = LQYaoXinStyle::kOfficialHead;
    else if (kind == LQYaoXinRowKind::NotificationMessage)
        fixedHead = LQYaoXinStyle::kNotificationHead;
    if (kind == LQYaoXinRowKind::SingleChat && model->uid == LQYaoXinRows::kServiceUid) {
        title = LQYaoXinStyle::kServiceTitle;
        fixedHead = LQYaoXinStyle::kServiceHead;
        m_officialIcon->setHidden(false);
    }
    // A fixed head loads nothing, so no late download replaces it.
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headPicImageView,
        fixedHead.isEmpty() ? model->face : QString(),
        ui::Image::named(fixedHead.isEmpty() ? LQYaoXinStyle::kHeadPlaceholder : fixedHead));
    m_nameLabel->setText(title);
    fillCommon(kind == LQYaoXinRowKind::SingleChat);
}

void LQSingleChatTableViewCell::layoutSubviews()
{
    LQYaoXinCell::layoutSubviews();
    const qreal h = bounds().height();
    m_headPicImageView->setFrame({ kHeadX, (h - kHeadSide) / 2, kHeadSide, kHeadSide });
    m_headPicImageView->setCornerRadius(kHeadSide / 2);
    m_nameLabel->sizeToFit();
    const qreal maxName = bounds().width() - kTextX - kTimeColumn - kMarkSide - kMarkGap;
    const qreal nameWidth = std::min(m_nameLabel->frame().width(), maxName);
    m_nameLabel->setFrame({ kTextX, kTitleY, nameWidth, kTitleHeight });
    m_officialIcon->setFrame({ kTextX + nameWidth + kMarkGap,
        kTitleY + (kTitleHeight - kMarkSide) / 2, kMarkSide, kMarkSide });
}
