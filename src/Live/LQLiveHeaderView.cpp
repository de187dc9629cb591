/*
 * Fills and lays out the top band of a live room, and keeps it in step with the room record, the
 * online count and, in the anchor's own room, the signed-in profile. setRoomInfoModel writes the
 * pictures and labels and asks for a layout; notifications refresh the values later.
 * layoutSubviews hangs the head, texts and user strip on the anchor's capsule. The follow button's
 * width, m_likeBtnWidth, widens that capsule and so pushes the strip to the right. Taps leave
 * through the callbacks userInfoClick, bondsClick and likeBtnBlock, which may be unset.
 */
#include "LQLiveHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "GradientLayer.h"
#include "ImageView.h"
#include "LQBaseModel.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQRoomUsersManager.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "UserText.h"
#include "ViewAnimation.h"
#include "WebImageLoading.h"

namespace
{
// The anchor's capsule at the top left; the strip fills the rest of the row.
constexpr qreal kTopPt = 24;
constexpr qreal kMarginPt = 8;
constexpr qreal kCapsuleHeightPt = 36;
// Width without the follow button: layoutSubviews adds m_likeBtnWidth, so the capsule is 124 pt
// wide, or 159 with the usual 35 pt button.
constexpr qreal kCapsuleBaseWidthPt = 124;
constexpr qreal kHeadSidePt = 32;
// Counted from the capsule's left edge: 2 pt inset, 32 pt head, then 6 pt of air.
constexpr qreal kTextLeftPt = 40;
constexpr qreal kLevelIconSizePt = 14;
constexpr qreal kLikeBtnHeightPt = 26;
// 4 pt taller than the capsule and centred on it, so the strip starts at 22 and overhangs by 2 pt
// above and below.
constexpr qreal kStripHeightPt = 40;
constexpr qreal kBondsTopPt = 66;
constexpr qreal kBondsHeightPt = 22;
// Equal to the left cap of the badge picture in initUI, so the figures start where the stretched
// middle begins.
constexpr qreal kBondsTextLeftPt = 40;
constexpr qreal kBondsTextRightPt = 14;
constexpr qreal kGoldGapPt = 6;
constexpr QSizeF kGoldSize { 90, 20 };
// The broadcast bar's row, across the header below the bonds.
constexpr qreal kBroadcastTopPt = 92;
// The bar ends at 92 + 20 = 112, inside the header's 115 pt; the bonds above it end at 66 + 22 =
// 88.
constexpr qreal kBroadcastHeightPt = 20;
constexpr qreal kDismissLikeSec = 0.35;
constexpr qreal kStripFadeFraction = 0.05;
const QColor kCapsuleColor(0, 0, 0, 77);
const QColor kLikeBtnColor(0xF9, 0xC2, 0x0A);
const QColor kCountShadowColor(0xF2, 0x50, 0x09);
const QColor kGoldColor(0xFF, 0xD2, 0x00);

QString field(const LQBaseModel &record, const char *name)
{
    return record.valueForKey(QString::fromLatin1(name)).toString();
}

// Empty when there is no signed-in record; a caller that compares the result must rule that case
// out, as setRoomInfoModel does for the uid.
QString signedInField(const char *name)
{
    const auto info = LQCacheDataShare::shareStore()->userDetailInfo();
    return info ? info->valueForKey(QString::fromLatin1(name)).toString() : QString();
}
} // namespace

LQLiveHeaderView::LQLiveHeaderView(const QRectF &frame)
    : ui::View(frame)
    , m_grayBackView(std::make_shared<ui::View>())
    , m_headPicImageView(std::make_shared<ui::ImageView>())
    , m_headButton(std::make_shared<ui::Control>())
    , m_nicknameLabel(std::make_shared<ui::Label>())
    , m_levelImageView(std::make_shared<ui::ImageView>())
    , m_onlineUserCount(std::make_shared<ui::Label>())
    , m_bondsButton(ui::Button::create())
    , m_boundsCountLabel(std::make_shared<ui::Label>())
    , m_likeBtn(ui::Button::create())
    , m_goldAddBtn(ui::Button::create())
    , m_userCollectionBGView(std::make_shared<ui::View>())
    , m_usersCollectionView(std::make_shared<LQLiveOnlineUserCollectionView>())
    , m_stripMask(std::make_shared<ui::GradientLayer>())
    , m_broacastView(std::make_shared<ui::View>())
{
    // Added back to front: the capsule's background lies under what stands on it, and m_headButton
    // follows the picture so that it gets the tap.
    for (const auto &part : std::initializer_list<ui::View::Ptr> { m_grayBackView,
             m_headPicImageView, m_headButton, m_nicknameLabel, m_levelImageView, m_onlineUserCount,
             m_likeBtn, m_bondsButton, m_goldAddBtn, m_userCollectionBGView, m_broacastView })
        addSubview(part);
    m_bondsButton->addSubview(m_boundsCountLabel);
    m_userCollectionBGView->addSubview(m_usersCollectionView);
    // The strip fades out and in with the broadcast bar: faded from one
    // picture, not drawn head by head every frame of the fade.
    m_usersCollectionView->setShouldRasterize(true);
    initUI();
    // Kept for the view's whole life, unlike m_ownInfoObserver, which is renewed with each record.
    m_countObserver.observe(QStringLiteral("VevozevUsersUpdate"),
        [this](const LQNotification &) { onlineUserCountChange(); });
}

LQLiveHeaderView::~LQLiveHeaderView() = default;

void LQLiveHeaderView::initUI()
{
    setLikeBtnWidth(0);
    m_grayBackView->setBackgroundColor(kCapsuleColor);
    m_grayBackView->setCornerRadius(kCapsuleHeightPt / 2);
    // A provisional frame, needed because the next line takes the radius, 32 / 2 = 16, from the
    // width; layoutSubviews keeps the side and sets the position.
    m_headPicImageView->setFrame(QRectF(0, 0, kHeadSidePt, kHeadSidePt));
    m_headPicImageView->setCornerRadius(m_headPicImageView->width() / 2);
    m_headPicImageView->setClipsToBounds(true);
    m_headPicImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_headButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { headClick(); });

    m_nicknameLabel->setFont(ui::Font::system(12));
    m_nicknameLabel->setTextColor(Qt::white);
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_onlineUserCount->setFont(ui::Font::system(10));
    m_onlineUserCount->setTextColor(Qt::white);
    // A glow around the figures, not a box: the text's own shadow.
    m_onlineUserCount->setShadow(kCountShadowColor, QPointF(0, 0));

    m_bondsButton->setBackgroundImage(ui::Image::named(QStringLiteral("Live_Bonds"))
                                          .resizableImage(ui::EdgeInsets { 0, 40, 0, 20 }));
    m_bondsButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &c) { bondsTapped(c); });
    m_boundsCountLabel->setFont(ui::Font::system(11, ui::Font::Weight::Medium));
    m_boundsCountLabel->setTextColor(Qt::white);
    // Otherwise the label could take touches on the figures away from the button beneath it.
    m_boundsCountLabel->setUserInteractionEnabled(false);

    m_likeBtn->setBackgroundColor(kLikeBtnColor);
    m_likeBtn->setCornerRadius(kLikeBtnHeightPt / 2);
    m_likeBtn->setClipsToBounds(true);
    m_likeBtn->setTitle(QStringLiteral("关注"));
    m_likeBtn->setTitleColor(Qt::white);
    m_likeBtn->titleLabel()->setFont(ui::Font::system(11));
    m_likeBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (likeBtnBlock)
            likeBtnBlock();
    });

    // Nothing in this class shows it again; that is left to the user of goldAddBtn().
    m_goldAddBtn->setHidden(true);
    m_goldAddBtn->setTitleColor(kGoldColor);
    m_goldAddBtn->titleLabel()->setFont(ui::Font::bold(14));
    m_goldAddBtn->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // A long amount shrinks from 14 pt to 7 at the least to fit the fixed 90 pt width.
    m_goldAddBtn->titleLabel()->setMinimumScaleFactor(0.5);
    m_goldAddBtn->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);

    // Only holds the gradient's settings until layoutSubviews copies them to a layer of the right
    // size. The stops 0, 0.05, 0.95 and 1 run clear, opaque, opaque, clear.
    m_stripMask->setStartPoint(QPointF(0, 0));
    m_stripMask->setEndPoint(QPointF(1, 0));
    m_stripMask->setColors({ Qt::transparent, Qt::black, Qt::black, Qt::transparent });
    m_stripMask->setLocations({ 0, kStripFadeFraction, 1 - kStripFadeFraction, 1 });
    // The overlay pastes the broadcast bar into it; it fades with the strip.
    m_broacastView->setAutoresizingMask(ui::View::AutoresizingNone);
}

// Stores the width and asks for a layout; the frames and the button's hidden state follow when
// layoutSubviews runs.
void LQLiveHeaderView::setLikeBtnWidth(qreal width)
{
    m_likeBtnWidth = width;
    setNeedsLayout();
}

// Keeps the caller's record itself, not a copy, so what userInfoChanged writes reaches its other
// holders. Null stops the profile updates but leaves the last pictures and texts on show;
// clearAllData empties them.
void LQLiveHeaderView::setRoomInfoModel(std::shared_ptr<LQBaseModel> room)
{
    m_roomInfoModel = std::move(room);
    // Comes before the null test and any new registration, so a change of room neither leaves the
    // earlier handler behind nor adds a second one.
    m_ownInfoObserver.removeAll();
    if (!m_roomInfoModel)
        return;
    const LQBaseModel &record = *m_roomInfoModel;
    const QString uid = signedInField("uid");
    // Only the anchor's own header follows profile changes. Without the empty test, a signed-out
    // user and a record with no owner would match as two empty strings.
    if (!uid.isEmpty() && field(record, "owner") == uid)
        m_ownInfoObserver.observe(QStringLiteral("UserInfosUpdate"),
            [this](const LQNotification &) { userInfoChanged(); });
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_headPicImageView, field(record, "face"), ui::Image());
    m_nicknameLabel->setText(ui::UserText::name(field(record, "nickName")));
    onlineUserCountChange();
    m_boundsCountLabel->setText(field(record, "bonds"));
    const auto entry = LQLevelTable::entryForLevel(field(record, "level"));
    // Both branches set the name's colour, because clearAllData leaves the last room's colour in
    // place.
    if (entry) {
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, ui::Image());
        // A black level colour would vanish on the video.
        const QString hex
            = entry->color == QLatin1String("000000") ? QStringLiteral("ffffff") : entry->color;
        m_nicknameLabel->setTextColor(LQColor::colorWithHex(hex));
    } else {
        // Stops a load begun for an earlier record, which could otherwise finish later and put
        // that icon back.
        ui::WebImageLoading::cancel(*m_levelImageView, QStringLiteral("image"));
        m_levelImageView->setImage(ui::Image());
        m_nicknameLabel->setTextColor(Qt::white);
    }
    setNeedsLayout();
}

void LQLiveHeaderView::dismissLikeBtn()
{
    ui::ViewAnimation::animate(kDismissLikeSec, [this] {
        setLikeBtnWidth(0);
        // Forces the layout inside the block, so the frames change as part of the animation; left
        // to a later pass they would move outside it.
        layoutIfNeeded();
    });
}

// Leaves the user strip, the broadcast row and the count observer alone, so a later
// VevozevUsersUpdate writes a count again.
void LQLiveHeaderView::clearAllData()
{
    m_nicknameLabel->setText(QString());
    m_onlineUserCount->setText(QString());
    m_boundsCountLabel->setText(QString());
    // Cancelled before the images are emptied, so that no late download fills a cleared header.
    ui::WebImageLoading::cancel(*m_headPicImageView, QStringLiteral("image"));
    ui::WebImageLoading::cancel(*m_levelImageView, QStringLiteral("image"));
    m_headPicImageView->setImage(ui::Image());
    m_levelImageView->setImage(ui::Image());
    m_roomInfoModel.reset();
    m_ownInfoObserver.removeAll();
    setLikeBtnWidth(0);
}

void LQLiveHeaderView::onlineUserCountChange()
{
    m_onlineUserCount->setText(QString::number(LQRoomUsersManager::getTotalOnlineUsersCount()));
}

// The profile spells its key nickname, the room record nickName. Writing both values back keeps
// the record in line with what is shown.
void LQLiveHeaderView::userInfoChanged()
{
    const QString face = signedInField("face");
    const QString nickname = signedInField("nickname");
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headPicImageView, face, ui::Image());
    m_nicknameLabel->setText(ui::UserText::name(nickname));
    if (m_roomInfoModel) {
        m_roomInfoModel->setValue(face, QStringLiteral("face"));
        m_roomInfoModel->setValue(nickname, QStringLiteral("nickName"));
    }
}

void LQLiveHeaderView::headClick()
{
    if (userInfoClick)
        userInfoClick();
}

// Does nothing while the stored flag is true. The flag is read at each tap, so a change takes
// effect without rebuilding the view.
void LQLiveHeaderView::bondsTapped(ui::Control &control)
{
    if (LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
            .toBool())
        return;
    if (bondsClick)
        bondsClick(control);
}

void LQLiveHeaderView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal w = bounds().width();
    const QRectF capsule(kMarginPt, kTopPt, kCapsuleBaseWidthPt + m_likeBtnWidth, kCapsuleHeightPt);
    m_grayBackView->setFrame(capsule);
    const qreal headInset = (kCapsuleHeightPt - kHeadSidePt) / 2;
    m_headPicImageView->setFrame(
        QRectF(capsule.left() + headInset, capsule.top() + headInset, kHeadSidePt, kHeadSidePt));
    m_headButton->setFrame(m_headPicImageView->frame());
    const qreal textLeft = capsule.left() + kTextLeftPt;
    // With the button hidden the capsule ends at 132 and the text runs from 48 to 128, 80 pt. With
    // a 35 pt button it ends at 167 and the text at 126: the 6 covers the button's 5 pt right
    // margin and 1 pt before it.
    const qreal textRight = capsule.right() - m_likeBtnWidth - (m_likeBtnWidth > 0 ? 6 : 4);
    const qreal textWidth = std::max<qreal>(0, textRight - textLeft);
    // The name takes its natural width, cut so that the icon still fits: of 80 pt at most 80 - 16
    // = 64, which puts the icon at 114 to 128, just inside the text's edge. Without an icon image
    // nothing is set aside.
    const qreal nameWidth
        = std::min(textWidth - (m_levelImageView->image().isNull() ? 0 : kLevelIconSizePt + 2),
            m_nicknameLabel->sizeThatFits(QSizeF(textWidth, 16)).width());
    m_nicknameLabel->setFrame(
        QRectF(textLeft, capsule.top() + 3, std::max<qreal>(0, nameWidth), 16));
    m_levelImageView->setFrame(QRectF(m_nicknameLabel->frame().right() + 2, capsule.top() + 4,
        kLevelIconSizePt, kLevelIconSizePt));
    m_onlineUserCount->setFrame(QRectF(textLeft, capsule.top() + 19, textWidth, 14));
    m_likeBtn->setFrame(QRectF(capsule.right() - m_likeBtnWidth - 5,
        capsule.top() + (kCapsuleHeightPt - kLikeBtnHeightPt) / 2, m_likeBtnWidth,
        kLikeBtnHeightPt));
    m_likeBtn->setHidden(m_likeBtnWidth <= 0);

    // In a header 375 pt wide with the button hidden, the strip starts at 140 and gets 375 - 40 -
    // 140 = 195 pt. A very narrow header gives 0, not a negative width.
    const qreal stripLeft = capsule.right() + kMarginPt;
    const QRectF strip(stripLeft, kTopPt + (kCapsuleHeightPt - kStripHeightPt) / 2,
        std::max<qreal>(0, w - kCloseButtonSide - stripLeft), kStripHeightPt);
    m_userCollectionBGView->setFrame(strip);
    m_usersCollectionView->setFrame(m_userCollectionBGView->bounds());
    m_broacastView->setFrame(QRectF(0, kBroadcastTopPt, w, kBroadcastHeightPt));

    // The badge grows with its figures: 30 pt of text makes it 40 + 30 + 14 = 84 pt wide.
    const qreal bondsText = m_boundsCountLabel->sizeThatFits(QSizeF(w, kBondsHeightPt)).width();
    m_bondsButton->setFrame(QRectF(
        kMarginPt, kBondsTopPt, kBondsTextLeftPt + bondsText + kBondsTextRightPt, kBondsHeightPt));
    m_boundsCountLabel->setFrame(QRectF(kBondsTextLeftPt, 0, bondsText, kBondsHeightPt));
    // The coin gain flashes beside the bond total.
    m_goldAddBtn->setFrame(
        QRectF(QPointF(m_bondsButton->frame().right() + kGoldGapPt, kBondsTopPt), kGoldSize));

    // The strip fades out at both ends; each pass masks with a fresh gradient.
    m_usersCollectionView->setContentInset(
        ui::EdgeInsets { 0, kStripFadeFraction * m_userCollectionBGView->width(), 0, 0 });
    // Reads the bounds set above, so it must stay after the strip's frame. At 195 pt each fade is
    // 9.75 pt wide, the same as the content inset, so the first head starts clear of the left one.
    auto mask = std::make_shared<ui::GradientLayer>(m_userCollectionBGView->bounds());
    mask->setStartPoint(m_stripMask->startPoint());
    mask->setEndPoint(m_stripMask->endPoint());
    mask->setColors(m_stripMask->colors());
    mask->setLocations(m_stripMask->locations());
    m_stripMask = mask;
    m_userCollectionBGView->setMaskView(m_stripMask);
}
