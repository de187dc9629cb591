/*
 * Builds a header of pictures, labels and tagged buttons once in the constructor, places them in
 * layoutSubviews and fills them from a model in updateViewWithModel. The buttons all share the
 * address of clickBlock, and their tags tie them to buttonWithTag. The picture area ends
 * kHeaderExtraHeight above the bottom of the view, and the white counter band fills that rest.
 * Refills write the texts again, but the pictures load only when the keys kept in m_shownKeys
 * change.
 */
#include "LQZoneDetailView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQButtonWebImage.h"
#include "LQImageViewWebImage.h"
#include "LQModelField.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQZoneStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kDetailHeadSide = 80;
constexpr qreal kDetailHeadTop = 84;
constexpr qreal kDetailNameHeight = 24;
constexpr qreal kDetailLineHeight = 18;
constexpr qreal kDetailBalanceWidth = 110;
constexpr qreal kDetailBalanceHeight = 28;
constexpr qreal kDetailSideButton = 44;
constexpr qreal kDetailVehicleWidth = 72;
constexpr qreal kDetailVehicleHeight = 44;
// The left and right 20 points of a balance picture keep their shape; only the part between them
// stretches to the button's width.
const ui::EdgeInsets kDetailBalanceCaps { 0, 20, 0, 20 };
const QColor kDetailShade(0, 0, 0, 90);
const QColor kDetailBand(0, 0, 0, 120);
// In the order of the tags Fans to LiveTime: caption i belongs to the button with tag Fans + i and
// to counter label i.
const char *const kDetailCaptions[] = { "粉丝", "关注", "等级", "直播时长" };

std::shared_ptr<ui::Label> detailLabel(qreal fontSize, const QColor &color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignCenter);
    // The counter labels lie over their buttons, so they must let touches through or a tap on a
    // number would not reach the button.
    label->setUserInteractionEnabled(false);
    return label;
}
// A button lays itself out again at every title set; refills mostly repeat it.
void setTitleIfNew(ui::Button &button, const QString &title)
{
    if (button.title() != title)
        button.setTitle(title);
}
} // namespace

LQZoneDetailView::LQZoneDetailView(const QRectF &frame)
    : ui::View(frame)
{
    initView();
}

void LQZoneDetailView::initView()
{
    // The background picture starts above the view's top edge whenever its constant is negative;
    // clipping here would cut that part off.
    setClipsToBounds(false);
    setBackgroundColor(Qt::white);
    m_bgImageView = std::make_shared<ui::ImageView>();
    m_bgImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_bgImageView->setClipsToBounds(true);
    addSubview(m_bgImageView);
    m_shade = std::make_shared<ui::View>();
    m_shade->setBackgroundColor(kDetailShade);
    // The shade covers the whole background picture, so it must not take touches itself.
    m_shade->setUserInteractionEnabled(false);
    addSubview(m_shade);
    m_headerView
        = std::make_shared<LQUserHeaderView>(QRectF(0, 0, kDetailHeadSide, kDetailHeadSide));
    addSubview(m_headerView);
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_nameLevelView->setUserInteractionEnabled(false);
    m_nameLevelView->setOnPicture(true);
    addSubview(m_nameLevelView);
    m_sexAgeLabel = detailLabel(13, Qt::white);
    addSubview(m_sexAgeLabel);
    m_uidLabel = detailLabel(13, Qt::white);
    addSubview(m_uidLabel);
    m_guardiansButton = lqZoneTagButton(Guardians, &clickBlock);
    m_guardiansButton->setImage(ui::Image::named(QStringLiteral("zone_home_guardians")));
    addSubview(m_guardiansButton);
    m_assetView = std::make_shared<ui::View>();
    m_diamondButton = lqZoneTagButton(Diamond, &clickBlock);
    m_goldButton = lqZoneTagButton(Gold, &clickBlock);
    // Both balances differ only in their picture; the left inset of 26 against 8 on the right
    // keeps the title clear of the left end. They sit in m_assetView so that hiding that one view
    // hides both.
    for (const auto &[button, picture] : { std::pair { m_diamondButton, "zone_diamond_bg" },
             std::pair { m_goldButton, "zone_gold_bg" } }) {
        button->setBackgroundImage(
            ui::Image::named(QString::fromLatin1(picture)).resizableImage(kDetailBalanceCaps));
        button->setTitleColor(Qt::white);
        button->titleLabel()->setFont(ui::Font::system(13));
        button->setContentEdgeInsets({ 0, 26, 0, 8 });
        m_assetView->addSubview(button);
    }
    addSubview(m_assetView);
    m_playButton = lqZoneTagButton(Play, &clickBlock);
    m_playButton->setImage(ui::Image::named(QStringLiteral("zone_home_play")));
    addSubview(m_playButton);
    m_motoringButton = lqZoneTagButton(Vehicle, &clickBlock);
    m_motoringButton->setAdjustsImageWhenHighlighted(false);
    addSubview(m_motoringButton);
    m_motoringNamelabel = detailLabel(11, Qt::white);
    addSubview(m_motoringNamelabel);
    initCounters();
}

void LQZoneDetailView::initCounters()
{
    m_counterBand = std::make_shared<ui::View>();
    m_counterBand->setBackgroundColor(Qt::white);
    addSubview(m_counterBand);
    // Each button goes in before its label and caption, so the texts are drawn above it. The index
    // i fixes the tag, the caption and the column together, so a change of order must be made in
    // the enum, the captions and the label getters alike.
    for (int i = 0; i < 4; ++i) {
        m_counterButtons[size_t(i)] = lqZoneTagButton(Fans + i, &clickBlock);
        m_counterLabels[size_t(i)] = detailLabel(17, LQZoneStyle::kDarkText);
        m_counterCaptions[size_t(i)] = detailLabel(12, LQZoneStyle::kFooterColor);
        m_counterCaptions[size_t(i)]->setText(QString::fromUtf8(kDetailCaptions[i]));
        m_counterBand->addSubview(m_counterButtons[size_t(i)]);
        m_counterBand->addSubview(m_counterLabels[size_t(i)]);
        m_counterBand->addSubview(m_counterCaptions[size_t(i)]);
    }
}

void LQZoneDetailView::layoutSubviews()
{
    const qreal w = width();
    const qreal pictureHeight = height() - LQZoneStyle::kHeaderExtraHeight;
    // The bottom edge stays at pictureHeight whatever the constant is: at -60 the picture starts
    // 60 above the view and is 60 taller, at the resting -1 it is one point taller.
    m_bgImageView->setFrame(
        QRectF(0, m_backgroundConstant, w, pictureHeight - m_backgroundConstant));
    m_shade->setFrame(m_bgImageView->frame());
    m_headerView->setFrame(
        QRectF((w - kDetailHeadSide) / 2, kDetailHeadTop, kDetailHeadSide, kDetailHeadSide));
    // y runs down the centred column: the name at 84 + 80 + 10 = 174, sex and age at 202, the user
    // number at 220 and the balances at 250.
    qreal y = kDetailHeadTop + kDetailHeadSide + 10;
    m_nameLevelView->setFrame(QRectF(20, y, w - 40, kDetailNameHeight));
    y += kDetailNameHeight + 4;
    m_sexAgeLabel->setFrame(QRectF(20, y, w - 40, kDetailLineHeight));
    y += kDetailLineHeight;
    m_uidLabel->setFrame(QRectF(20, y, w - 40, kDetailLineHeight));
    y += kDetailLineHeight + 12;
    m_assetView->setFrame(QRectF(0, y, w, kDetailBalanceHeight));
    const qreal gap = 12;
    // Centres the pair with its gap: at a width of 375 the two take 2 * 110 + 12 = 232, which
    // leaves 71.5 on each side. The x values count within m_assetView, which spans the full width.
    const qreal left = (w - 2 * kDetailBalanceWidth - gap) / 2;
    m_diamondButton->setFrame(QRectF(left, 0, kDetailBalanceWidth, kDetailBalanceHeight));
    m_goldButton->setFrame(
        QRectF(left + kDetailBalanceWidth + gap, 0, kDetailBalanceWidth, kDetailBalanceHeight));
    // The guardians button and the vehicle hang from the bottom of the picture, not from the
    // column above, so they move with the view's height.
    m_guardiansButton->setFrame(
        QRectF(12, pictureHeight - kDetailSideButton - 10, kDetailSideButton, kDetailSideButton));
    m_playButton->setFrame(QRectF(
        w - kDetailSideButton - 12, kDetailHeadTop + 18, kDetailSideButton, kDetailSideButton));
    m_motoringButton->setFrame(QRectF(w - kDetailVehicleWidth - 8,
        pictureHeight - kDetailVehicleHeight - 24, kDetailVehicleWidth, kDetailVehicleHeight));
    // The vehicle ends 24 above the picture's bottom edge and its name starts 22 above it, so the
    // two do not overlap.
    m_motoringNamelabel->setFrame(
        QRectF(m_motoringButton->x(), pictureHeight - 22, kDetailVehicleWidth, 16));
    m_counterBand->setFrame(QRectF(0, pictureHeight, w, LQZoneStyle::kHeaderExtraHeight));
    const qreal column = w / 4;
    for (size_t i = 0; i < 4; ++i) {
        const QRectF cell(column * qreal(i), 0, column, LQZoneStyle::kHeaderExtraHeight);
        m_counterButtons[i]->setFrame(cell);
        m_counterLabels[i]->setFrame(QRectF(cell.x(), 12, column, 22));
        m_counterCaptions[i]->setFrame(QRectF(cell.x(), 36, column, 16));
    }
}

// The constant only takes effect in layoutSubviews, so a new value asks for a layout. The same
// value again asks for none, which keeps repeated calls cheap.
void LQZoneDetailView::setDetailBackgroundConstant(qreal constant)
{
    if (m_backgroundConstant == constant)
        return;
    m_backgroundConstant = constant;
    setNeedsLayout();
}

ui::Button *LQZoneDetailView::buttonWithTag(int tag) const
{
    switch (tag) {
    case Guardians:
        return m_guardiansButton.get();
    case Diamond:
        return m_diamondButton.get();
    case Gold:
        return m_goldButton.get();
    case Fans:
    case Followed:
    case Level:
    case LiveTime:
        // The four counter tags must stay consecutive for this index: Fans gives 0 and LiveTime
        // gives 3.
        return m_counterButtons[size_t(tag - Fans)].get();
    case Play:
        return m_playButton.get();
    case Vehicle:
        return m_motoringButton.get();
    default:
        return nullptr;
    }
}

// A sex that is not true, a missing one included, reads as 美女. An age below 1 or one that is no
// number is left out, as is a null address. A true sex with age 25 and no address gives "帅哥 25".
QString LQZoneDetailView::sexAgeText(const LQZoneInfosModel &model)
{
    const QString sex = lqTruthValue(model.sex) ? QStringLiteral("帅哥") : QStringLiteral("美女");
    const int age = model.age.toInt();
    const QString ageText = age >= 1 ? QStringLiteral(" %1").arg(age) : QString();
    const QString place = !model.addr.isNull() ? QStringLiteral(" ") + model.addr : QString();
    return sex + ageText + place;
}

// The literal text "(null)" counts as no number, like a null model or an empty uid; then the
// prefix stands alone.
QString LQZoneDetailView::uidText(const std::shared_ptr<LQZoneInfosModel> &model)
{
    const bool known = model && !model->uid.isEmpty() && model->uid != QLatin1String("(null)");
    return QStringLiteral("耀号:%1").arg(known ? model->uid : QString());
}

QString LQZoneDetailView::hoursText(const QString &showTime)
{
    // Seconds to hours in single precision, as the counter always showed them.
    const float hours = showTime.toFloat() / 60.0f / 60.0f;
    // One decimal is kept: 5400 seconds give 1.5. Text that is no number converts to 0 and shows
    // as 0.0.
    return QString::number(double(hours), 'f', 1);
}

// Without a model only the visibility of the balances and the live button is updated; the texts
// and pictures of the last model stay. The live button needs both a model and a true isLive.
void LQZoneDetailView::updateViewWithModel(
    const std::shared_ptr<LQZoneInfosModel> &model, bool isMyzone)
{
    m_assetView->setHidden(!isMyzone);
    m_playButton->setHidden(!model || !lqTruthValue(model->isLive));
    if (!model)
        return;
    const QString vehicle = model->vehicle.value(QStringLiteral("resource")).toString();
    const QStringList keys { model->face, model->level, vehicle };
    // The list starts out empty and the new one has three entries, so the first fill loads even
    // when all three are empty. Later a change of any one key loads all three pictures again.
    if (keys != m_shownKeys) {
        m_shownKeys = keys;
        const ui::Image placeholder
            = ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder));
        LQImageViewWebImage::setWebImageWithSubURLString(*m_bgImageView, model->face, {});
        m_headerView->setHeaderImageWithHeaderUrl(model->face, placeholder, model->level);
        // Without a vehicle the background must be cleared, or the previous user's vehicle would
        // stay on the button.
        if (vehicle.isEmpty())
            m_motoringButton->setBackgroundImage({});
        else
            LQButtonWebImage::setWebBackgroundImageWithSubURLString(*m_motoringButton, vehicle);
    }
    // From here on everything is written on each fill, because names and numbers can change while
    // the picture keys stay the same. The mark name wins over the nickname when there is one.
    const QString name = model->markName.isEmpty() ? model->nickname : model->markName;
    m_nameLevelView->setDataWithName(name, model->level, model->lev, Qt::white);
    m_sexAgeLabel->setText(sexAgeText(*model));
    m_uidLabel->setText(uidText(model));
    setTitleIfNew(*m_diamondButton, QString::number(model->diamond.toLongLong()));
    // Gold goes through a double and is rounded to a whole number, so 12.7 shows as 13.
    setTitleIfNew(*m_goldButton, QString::number(model->gold.toDouble(), 'f', 0));
    // The follow field fills the first counter, under 粉丝, and like fills the second, under 关注.
    fansLabel()->setText(QString::number(model->follow.toLong()));
    likeNumberLabel()->setText(QString::number(model->like.toLong()));
    levelLabel()->setText(QStringLiteral("Lv.%1").arg(model->lev.toLong()));
    onliveLabel()->setText(hoursText(model->showTime));
    m_motoringNamelabel->setText(model->vehicle.value(QStringLiteral("mname")).toString());
}
