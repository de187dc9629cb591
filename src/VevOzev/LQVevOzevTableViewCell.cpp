/*
 * Shows a room as a large card: a header with face, name, level and heat, and below it the room
 * picture with the live mark and introduction on top. setModel first fills gaps in the model
 * through applyDefaults, then writes the views, lets showLevel handle what depends on the level,
 * and asks for a layout. layoutSubviews places the rest around the face frame that showLevel sets,
 * so the header has its proper positions only after a model was given. addAnimateToImageView is a
 * separate step that grows m_roomImgView over the picture.
 */
#include "LQVevOzevTableViewCell.h"

#include "BasicAnimation.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQLiveAnimateImageView.h"
#include "LQRadioButton.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "UserText.h"
#include "WebImageLoading.h"

namespace
{
constexpr qreal kWholeHeaderHeight = 59;
constexpr qreal kWholeMargin = 10;
constexpr qreal kWholeHeadSide = 40;
constexpr qreal kWholeLevelIcon = 15;
constexpr qreal kWholeLevSide = 18;
constexpr qreal kWholeLiveSize[2] = { 45, 34 };
constexpr qreal kWholeShadow = 3;
constexpr qreal kWholeIntroHeight = 30;
const QColor kWholeMan(0x6F, 0xC6, 0xFD);
const QColor kWholeWoman(0xFF, 0x86, 0xC2);
const QColor kWholeShadowColor(0xF4, 0xF4, 0xF4);
const auto kWholeWhiteHex = QStringLiteral("ffffff");
} // namespace

LQVevOzevTableViewCell::LQVevOzevTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setClipsToBounds(true);
    m_headerView = std::make_shared<ui::View>();
    m_headerView->setBackgroundColor(Qt::white);
    m_defaultImageView = std::make_shared<ui::ImageView>();
    m_defaultImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_defaultImageView->setClipsToBounds(true);
    m_roomImgView = std::make_shared<ui::ImageView>();
    m_userFaceImgView = std::make_shared<ui::ImageView>();
    m_levelImg = std::make_shared<ui::ImageView>();
    m_levelImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_levBtn = std::make_shared<LQRadioButton>();
    // Half of the badge's 18-point side.
    m_levBtn->radius = kWholeLevSide / 2;
    m_roomName = LQVevOzevStyle::label(16, LQVevOzevStyle::kDefaultName);
    m_userSex = LQVevOzevStyle::label(13, kWholeWoman);
    m_userAge = LQVevOzevStyle::label(13, LQVevOzevStyle::kGreyText);
    m_cityName = LQVevOzevStyle::label(13, LQVevOzevStyle::kGreyText);
    m_hotCount = LQVevOzevStyle::label(24, LQVevOzevStyle::kHeat, QStringLiteral("Georgia"));
    m_roomIntroduce = LQVevOzevStyle::label(16, Qt::white);
    m_roomIntroduce->setShadow(Qt::gray, { 0.5, 0.5 });
    m_isOnline = std::make_shared<LQLiveAnimateImageView>();
    m_shadowView = std::make_shared<ui::View>();
    m_shadowView->setBackgroundColor(kWholeShadowColor);
    // The live mark and the introduction are added after the pictures because they overlap them.
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_headerView, m_defaultImageView, m_roomImgView,
            m_userFaceImgView, m_levelImg, m_levBtn, m_roomName, m_userSex, m_userAge, m_cityName,
            m_hotCount, m_isOnline, m_roomIntroduce, m_shadowView })
        contentView().addSubview(view);
}

// Writes into the shared model itself, so other holders of the same object see the filled-in
// values too. It also sets the gap before the sex label, which layoutSubviews reads later.
void LQVevOzevTableViewCell::applyDefaults(LQVevOzevAnchorModel &model)
{
    // A blank instead of nothing keeps the name label from being empty.
    for (QString *name : { &model.nickname, &model.roomName }) {
        if (name->isEmpty())
            *name = QStringLiteral(" ");
    }
    m_sexSpace = kSexSpace;
    if (model.city.isEmpty()) {
        model.city = QString(""); // empty, no longer missing
        // Without a city there is nothing to separate the sex from, so its gap goes.
        m_sexSpace = 0;
    }
    // Counts become "0", which setModel shows as heat and reads as not live.
    for (QString *count : { &model.hot, &model.haveMC }) {
        if (count->isEmpty())
            *count = QStringLiteral("0");
    }
    if (model.introduce.isEmpty())
        model.introduce = QString("");
}

void LQVevOzevTableViewCell::setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model)
{
    m_model = model;
    // A null model leaves the previous room's content on the card.
    if (!model)
        return;
    // Must run before the views are filled, since the lines below read the defaults it writes.
    applyDefaults(*model);
    // No sex shows nothing, in the woman's colour.
    const bool man = !model->sex.isEmpty() && model->sex != QLatin1String("0");
    if (model->sex.isEmpty())
        m_userSex->setText(QString());
    else
        m_userSex->setText(man ? QStringLiteral("帅哥") : QStringLiteral("美女"));
    // Age "0" means unknown and is emptied in the model, so the age label below stays blank
    // instead of showing "0岁".
    if (model->age.isEmpty() || model->age == QLatin1String("0"))
        model->age = QString("");
    m_userSex->setTextColor(man ? kWholeMan : kWholeWoman);
    m_cityName->setText(model->city);
    m_roomIntroduce->setText(model->introduce);
    m_userAge->setText(model->age.isEmpty() ? QString() : QStringLiteral("%1岁").arg(model->age));
    m_hotCount->setText(model->hot);
    // Any non-zero number counts as live; text that is no number parses to 0.
    const bool live = model->haveMC.toDouble() != 0;
    m_isOnline->setHidden(!live);
    // The animation is stopped as well as hidden, so a card reused for a room that is not live
    // does not keep it running.
    if (live)
        m_isOnline->startAnimating();
    else
        m_isOnline->stopAnimating();
    // The badge has no empty or zero state: such a value is stored and shown as "1".
    if (model->lev.isEmpty() || model->lev == QLatin1String("0"))
        model->lev = QStringLiteral("1");
    m_levBtn->setTitle(model->lev, ui::Control::Normal);
    m_roomName->setText(ui::UserText::name(model->nickname));
    showLevel(*model);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_defaultImageView, model->faceimg, ui::Image::named(LQVevOzevStyle::kRoomPlaceholder));
    setNeedsLayout();
}

void LQVevOzevTableViewCell::showLevel(const LQVevOzevAnchorModel &model)
{
    const auto entry = LQLevelTable::entryForLevel(model.level);
    // A level without an entry colour takes the default, never the previous room's colour.
    QColor nameColor = LQVevOzevStyle::kDefaultName;
    // compare returns 0 on a match, so a colour other than white is used as it is, and white, in
    // either letter case, turns to black to stay readable on the white header.
    if (entry && !entry->color.isEmpty())
        nameColor = LQColor::colorWithHex(entry->color.compare(kWholeWhiteHex, Qt::CaseInsensitive)
                ? entry->color
                : QStringLiteral("000000"));
    // Overrides the table's colour; an empty or non-numeric level also parses to 0 and gives a
    // black name.
    if (model.level.toDouble() == 0)
        nameColor = Qt::black;
    m_roomName->setTextColor(nameColor);
    // Keeps the table's own colour for the face picture, without the change from white to black
    // made for the name.
    m_color = entry ? entry->color : QString();
    // Set here rather than in layoutSubviews because the image call below needs the size at once.
    // The face is centred in the header: (59 - 40) / 2 = 9.5.
    m_userFaceImgView->setFrame({ kWholeMargin, (kWholeHeaderHeight - kWholeHeadSide) / 2,
        kWholeHeadSide, kWholeHeadSide });
    LQImageViewWebImage::setRadiusImageWithURL(*m_userFaceImgView, model.face,
        m_userFaceImgView->frame().size(), LQImageViewWebImage::kHalfWidthRadius, m_color, 1,
        model.level, ui::Image::named(LQVevOzevStyle::kHeadPlaceholder));
    // The icon by the image loader's key rule, without a placeholder.
    ui::WebImageLoading::setImage(*m_levelImg,
        { .url = LQImageAddress::urlWithSubURLString(entry ? entry->icon : QString()) });
}

void LQVevOzevTableViewCell::addAnimateToImageView()
{
    m_revealTimer = platform::RunLoop::main().after(kRevealDelayMs, [this] {
        auto reveal = std::make_shared<ui::BasicAnimation>(QStringLiteral("bounds.size"));
        // Read when the timer fires, not when it is set, so a layout during the delay is taken
        // into account.
        reveal->toValue = m_defaultImageView->bounds().size();
        reveal->durationSec = kRevealSec;
        // Together with removedOnCompletion off, this holds the final size; the view's own frame
        // stays at zero size, and without the hold it would shrink back.
        reveal->fillMode = ui::Animation::FillMode::Forwards;
        reveal->removedOnCompletion = false;
        ui::LayerAnimator::shared().add(*m_roomImgView, reveal);
    });
}

void LQVevOzevTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_headerView->setFrame({ 0, 0, w, kWholeHeaderHeight });
    // The picture takes what header and bottom strip leave: a card 430 high gives 430 - 59 - 3 =
    // 368.
    m_defaultImageView->setFrame(
        { 0, kWholeHeaderHeight, w, h - kWholeHeaderHeight - kWholeShadow });
    // Starts with no size at the picture's corner, which is the state the reveal animation grows
    // from.
    m_roomImgView->setFrame({ m_defaultImageView->frame().topLeft(), QSizeF(0, 0) });
    m_shadowView->setFrame({ 0, h - kWholeShadow, w, kWholeShadow });
    const QRectF head = m_userFaceImgView->frame();
    // The icon sits on the face's lower right corner, 2 points beyond it: with the face ending at
    // 50 and 49.5 it starts at 37 and 36.5.
    m_levelImg->setFrame({ head.right() - kWholeLevelIcon + 2, head.bottom() - kWholeLevelIcon + 2,
        kWholeLevelIcon, kWholeLevelIcon });
    // All five are measured before any is placed, because the frames below chain on each other's
    // widths.
    for (ui::Label *l :
        { m_roomName.get(), m_userSex.get(), m_userAge.get(), m_cityName.get(), m_hotCount.get() })
        l->sizeToFit();
    const qreal textX = head.right() + kWholeMargin;
    // A long name is cut at half the card width, which leaves room for the badge placed after it:
    // at 375 wide the name ends at 60 + 187.5 = 247.5 at most.
    m_roomName->setFrame(
        { textX, 8, std::min(m_roomName->frame().width(), w / 2), m_roomName->frame().height() });
    m_levBtn->setFrame({ m_roomName->frame().right() + 4,
        m_roomName->frame().center().y() - kWholeLevSide / 2, kWholeLevSide, kWholeLevSide });
    const qreal lineY = m_roomName->frame().bottom() + 4;
    m_cityName->setFrame(
        { textX, lineY, m_cityName->frame().width(), m_cityName->frame().height() });
    // City, sex and age form one line, each starting from the right edge of the one before, so
    // this order matters.
    m_userSex->setFrame({ m_cityName->frame().right() + m_sexSpace, lineY,
        m_userSex->frame().width(), m_userSex->frame().height() });
    m_userAge->setFrame({ m_userSex->frame().right() + kSexSpace, lineY, m_userAge->frame().width(),
        m_userAge->frame().height() });
    // Right-aligned by its measured width, so a longer number grows to the left.
    m_hotCount->setFrame({ w - kWholeMargin - m_hotCount->frame().width(),
        (kWholeHeaderHeight - m_hotCount->frame().height()) / 2, m_hotCount->frame().width(),
        m_hotCount->frame().height() });
    m_isOnline->setFrame({ w - kWholeLiveSize[0] - kWholeMargin, kWholeHeaderHeight,
        kWholeLiveSize[0], kWholeLiveSize[1] });
    // Ends 5 points above the picture's lower edge: on a card 430 high it runs from 392 to 422,
    // and the picture ends at 427.
    m_roomIntroduce->setFrame(
        { 5, h - kWholeShadow - kWholeIntroHeight - 5, w - 10, kWholeIntroHeight });
}
