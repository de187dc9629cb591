/*
 * Fills and lays out a reusable room row. setModel copies the model's values into the subviews,
 * leaves the microphone to setupHot and the badge to setupRemark, then asks for layout.
 * layoutSubviews places everything from the current bounds and the measured name, so it has to run
 * again whenever the name changes. contentText is static and depends on the model alone.
 */
#include "LQBarChatTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQRandomSelectManager.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kBarRowHeadSide = 50;
constexpr qreal kBarRowHeadX = 10;
constexpr qreal kBarRowTextX = 70;
constexpr qreal kBarRowTitleY = 13;
constexpr qreal kBarRowTitleHeight = 20;
constexpr qreal kBarRowContentY = 40;
constexpr qreal kBarRowContentHeight = 18;
constexpr qreal kBarRowMicSide = 16;
constexpr qreal kBarRowGap = 5;
constexpr qreal kBarRowRemarkWidth = 56;
constexpr qreal kBarRowRemarkHeight = 16;
constexpr qreal kBarRowTimeWidth = 60;
constexpr qreal kBarRowRightInset = 10;
constexpr qreal kBarRowDotSide = 8;
constexpr qreal kBarRowNameFontSize = 16;
constexpr qreal kBarRowContentFontSize = 13;
constexpr qreal kBarRowSmallFontSize = 10;
// Width of the badge picture's left and right ends that are kept from stretching.
constexpr int kBarRowBadgeCap = 5;
const QColor kBarRowGrey { 0x99, 0x99, 0x99 };
const QColor kBarRowTimeGrey { 0xAA, 0xAA, 0xAA };
} // namespace

LQBarChatTableViewCell::LQBarChatTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_headPicImageView = std::make_shared<ui::ImageView>();
    m_headPicImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_headPicImageView->setClipsToBounds(true);
    m_nameLabel = std::make_shared<ui::Label>();
    m_nameLabel->setFont(ui::Font::system(kBarRowNameFontSize));
    m_nameLabel->setTextColor(Qt::black);
    m_contentLabel = std::make_shared<ui::Label>();
    m_contentLabel->setFont(ui::Font::system(kBarRowContentFontSize));
    m_contentLabel->setTextColor(kBarRowGrey);
    m_hotBtn = std::make_shared<ui::Button>();
    // This button and the badge below it only display something, so neither takes touches.
    m_hotBtn->setUserInteractionEnabled(false);
    m_remarkBtn = std::make_shared<ui::Button>();
    m_remarkBtn->setUserInteractionEnabled(false);
    m_remarkBtn->titleLabel()->setFont(ui::Font::system(kBarRowSmallFontSize));
    m_unreadDot = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("YaoXin_Cell_Unread_Circle")));
    m_timeLabel = std::make_shared<ui::Label>();
    m_timeLabel->setFont(ui::Font::system(kBarRowSmallFontSize + 1));
    m_timeLabel->setTextColor(kBarRowTimeGrey);
    m_timeLabel->setTextAlignment(Qt::AlignRight);
    for (const auto &view : std::initializer_list<std::shared_ptr<ui::View>> { m_headPicImageView,
             m_nameLabel, m_contentLabel, m_hotBtn, m_remarkBtn, m_unreadDot, m_timeLabel })
        contentView().addSubview(view);
}

QString LQBarChatTableViewCell::contentText(const LQYaoXinModel &model)
{
    // The arg calls below pass their values together, which Qt substitutes in one pass, so a "%1"
    // typed into a nickname or message stays literal text.
    const QString nickname = ui::UserText::name(model.nickname);
    // An empty or non-numeric type converts to 0 and ends in the default text. Type 4 with
    // nickname "A" and message "hi" gives "A:[红包]hi", while types 5 to 7 and 11 show a fixed text
    // without the nickname.
    switch (model.type.toInt()) {
    case 1:
        return model.msg;
    case 2:
        return QStringLiteral("%1:%2").arg(nickname, QStringLiteral("[表情]"));
    case 4:
        return QStringLiteral("%1:%2%3").arg(nickname, QStringLiteral("[红包]"), model.msg);
    case 5:
    case 6:
    case 7:
        return QStringLiteral("[红包消息]");
    case 10:
        return QStringLiteral("%1:%2").arg(nickname, QStringLiteral("[口令红包]") + model.msg);
    case 11:
        return QStringLiteral("[图片]");
    default:
        return QStringLiteral("[包房消息]");
    }
}

void LQBarChatTableViewCell::setModel(const std::shared_ptr<LQYaoXinModel> &model)
{
    // A null model is stored as well, but the subviews then keep what they showed before.
    m_model = model;
    if (!model)
        return;
    m_nameLabel->setText(model->roomName);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headPicImageView, model->faceimg,
        ui::Image::named(QStringLiteral("icon_vevozev_default")));
    // The field is text: "1" or more means live, and an empty value converts to 0, meaning not
    // live.
    setupHot(model->haveMC.toInt() >= 1);
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    // Without the empty check, a row lacking a room id would count as the user's own room whenever
    // the user has no room id either. With no user detail at hand the row gets the other badge.
    setupRemark(me && !model->roomId.isEmpty() && model->roomId == me->roomId);
    m_timeLabel->setText(LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(model->time));
    m_contentLabel->setText(contentText(*model));
    m_unreadDot->setHidden(model->unread.toInt() < 1);
    setNeedsLayout();
}

void LQBarChatTableViewCell::setupHot(bool live)
{
    ui::ImageView &mic = *m_hotBtn->imageView();
    // A reused row that was live stops its animation.
    mic.stopAnimating();
    // The old frames are dropped too, so a row that is not live is left with just the still
    // picture set below.
    mic.setAnimationImages({});
    if (!live) {
        m_hotBtn->setImage(ui::Image::named(QStringLiteral("YaoXin_Cell_Mic_Gray")));
        return;
    }
    QList<ui::Image> frames;
    for (int i = 1; i <= 3; ++i)
        frames << ui::Image::named(QStringLiteral("YaoXin_Cell_Mic_Orange_%1").arg(i));
    // The first orange frame doubles as the still picture, replacing a grey one left from earlier
    // use of the row.
    m_hotBtn->setImage(frames.first());
    mic.setAnimationImages(frames);
    // One cycle of the three frames lasts 500 ms, about 167 ms a frame.
    mic.setAnimationDurationMs(kMicCycleMs);
    mic.startAnimating();
}

void LQBarChatTableViewCell::setupRemark(bool own)
{
    m_remarkBtn->setTitle(own ? QStringLiteral("我的包房") : QStringLiteral("我的关注"));
    // The list carries the background image name at 0 and the title's hex colour at 1, which must
    // be used together. value() yields an empty string when an entry is absent instead of failing.
    // The draw is repeated on each setModel, so the same room may change colour when its row is
    // filled again.
    const QStringList pair = LQRandomSelectManager::getRandomYaoBaNameColorAndImageColor();
    m_remarkBtn->setBackgroundImage(
        ui::Image::named(pair.value(0)).resizableImage({ 0, kBarRowBadgeCap, 0, kBarRowBadgeCap }));
    m_remarkBtn->setTitleColor(LQColor::colorWithHex(pair.value(1)));
}

void LQBarChatTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_headPicImageView->setFrame(
        { kBarRowHeadX, (h - kBarRowHeadSide) / 2, kBarRowHeadSide, kBarRowHeadSide });
    // Half the side turns the square into a circle, which clipsToBounds cuts the picture to.
    m_headPicImageView->setCornerRadius(kBarRowHeadSide / 2);
    m_timeLabel->setFrame({ w - kBarRowRightInset - kBarRowTimeWidth, kBarRowTitleY,
        kBarRowTimeWidth, kBarRowTitleHeight });
    // Measures the natural width of the name, which is then capped so that the microphone and
    // badge following it stay clear of the time.
    m_nameLabel->sizeToFit();
    // In a 375-point row the cap is 375 - 70 - 60 - 16 - 56 - 15 - 10 = 148. A name that long puts
    // the microphone at 223 and the badge from 244 to 300, five points before the time at 305.
    const qreal maxName = w - kBarRowTextX - kBarRowTimeWidth - kBarRowMicSide - kBarRowRemarkWidth
        - 3 * kBarRowGap - kBarRowRightInset;
    const qreal nameWidth = std::min(m_nameLabel->frame().width(), maxName);
    m_nameLabel->setFrame({ kBarRowTextX, kBarRowTitleY, nameWidth, kBarRowTitleHeight });
    qreal x = kBarRowTextX + nameWidth + kBarRowGap;
    m_hotBtn->setFrame({ x, kBarRowTitleY + (kBarRowTitleHeight - kBarRowMicSide) / 2,
        kBarRowMicSide, kBarRowMicSide });
    x += kBarRowMicSide + kBarRowGap;
    m_remarkBtn->setFrame({ x, kBarRowTitleY + (kBarRowTitleHeight - kBarRowRemarkHeight) / 2,
        kBarRowRemarkWidth, kBarRowRemarkHeight });
    // The summary ends one gap before the dot even when the dot is hidden: in a 375-point row it
    // stops at 352 and the dot starts at 357.
    m_contentLabel->setFrame({ kBarRowTextX, kBarRowContentY,
        w - kBarRowTextX - kBarRowRightInset - kBarRowDotSide - kBarRowGap, kBarRowContentHeight });
    m_unreadDot->setFrame({ w - kBarRowRightInset - kBarRowDotSide,
        kBarRowContentY + (kBarRowContentHeight - kBarRowDotSide) / 2, kBarRowDotSide,
        kBarRowDotSide });
}
