/*
 * Shows a family's logo, trophy count, row of cups and host, built once and refilled for each
 * model. Filling starts with a reset, so a field the new model lacks falls back to its blank state
 * instead of showing the previous family's value. The cup row is the exception to the reuse: it is
 * rebuilt from the count each time, and layoutSubviews() then centres it. Positions depend on the
 * text and the number of cups, so filling ends by asking for a new layout.
 */
#include "LQFamilyDetailHeaderView.h"

#include "LQFamilyStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "UserText.h"

namespace
{
constexpr qreal kDetailLogoSide = 64;
constexpr qreal kDetailLogoTop = 16;
constexpr qreal kDetailCupTextTop = 86;
constexpr qreal kDetailCupTextHeight = 18;
constexpr qreal kDetailHostTop = 150;
constexpr qreal kDetailFaceSide = 44;
constexpr qreal kDetailMarkSide = 18;
constexpr qreal kDetailLevelIconSide = 16;
constexpr qreal kDetailGap = 6;
constexpr qreal kDetailLineHeight = 20;
// A starting width only: the row's frame is set again from the number of cups before the function
// that uses it returns.
constexpr qreal kDetailFirstCupsWidth = 100;
const QColor kDetailBackground(0xFF, 0xF6, 0xE0);
const QColor kDetailCupText(0x85, 0x81, 0x75);

QString cupText(const QString &count)
{
    return QStringLiteral("获得奖杯数(%1)").arg(count);
}
} // namespace

LQFamilyDetailHeaderView::LQFamilyDetailHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(kDetailBackground);
    m_familyLogoImageView = std::make_shared<ui::ImageView>();
    m_familyLogoImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_familyLogoImageView->setClipsToBounds(true);
    // Half the side makes the 64-point logo a circle; clipping above keeps the image inside it.
    m_familyLogoImageView->setCornerRadius(kDetailLogoSide / 2);
    m_cubNumberLabel = std::make_shared<ui::Label>();
    m_cubNumberLabel->setFont(ui::Font::system(13));
    m_cubNumberLabel->setTextColor(kDetailCupText);
    m_cubNumberLabel->setTextAlignment(Qt::AlignCenter);
    m_hostArea = std::make_shared<ui::View>();
    m_hostArea->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onClickHost(); }));
    m_familyHostFaceImageView = std::make_shared<ui::ImageView>();
    m_familyHostFaceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_familyHostFaceImageView->setClipsToBounds(true);
    m_familyHostFaceImageView->setCornerRadius(kDetailFaceSide / 2);
    m_hostImageView
        = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("Live_Host")));
    m_hostImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_hostNameLabel = std::make_shared<ui::Label>();
    m_hostNameLabel->setFont(ui::Font::system(14));
    m_levelImageView = std::make_shared<ui::ImageView>();
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_levLabel = std::make_shared<ui::Label>();
    m_levLabel->setFont(ui::Font::system(11));
    m_levLabel->setTextColor(kDetailCupText);
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_familyHostFaceImageView, m_hostImageView,
            m_hostNameLabel, m_levelImageView, m_levLabel })
        m_hostArea->addSubview(view);
    addSubview(m_familyLogoImageView);
    addSubview(m_cubNumberLabel);
    addSubview(m_hostArea);
    // Must come last, because reset() dereferences the views created above. It also creates the
    // first cup row, which layoutSubviews() uses without a null check.
    reset();
}

void LQFamilyDetailHeaderView::reset()
{
    m_familyLogoImageView->setImage(ui::Image::named(LQFamilyStyle::kFamilyPlaceholder));
    // The brackets stay empty until a model arrives; a model without a count shows 0 instead.
    m_cubNumberLabel->setText(cupText({}));
    m_familyHostFaceImageView->setImage({});
    m_familyHostFaceImageView->setBorderWidth(0);
    m_levelImageView->setImage({});
    m_levLabel->setHidden(true);
    m_hostImageView->setHidden(true);
    m_hostNameLabel->setText({});
    // Zero leaves an empty row of no width rather than no row, so layout still has a view to
    // place.
    setupCupNumberViewWithNumber(0);
}

// Resets first, then fills in what the model has. A model that counts as null stops after the
// reset and a log line. The host's uid is not read here; m_hostModel is kept so that onClickHost()
// can read it at the time of the tap.
void LQFamilyDetailHeaderView::setupHeadViewWithModel(const std::shared_ptr<LQFamilyModel> &model)
{
    reset();
    if (LQBaseModel::isNullWithModel(model))
        return LQLog(QStringLiteral("Family Detail Hearder View 赋值失败，model 为空"));
    m_hostModel = model;
    // This writes into the shared model, so other holders of it see "0" too. The label and the cup
    // row below then work from the same value.
    if (model->winnum.isEmpty())
        model->winnum = QStringLiteral("0");
    m_cubNumberLabel->setText(cupText(model->winnum));
    if (!model->logo.isEmpty())
        LQImageViewWebImage::setWebImageWithSubURLString(*m_familyLogoImageView, model->logo,
            ui::Image::named(LQFamilyStyle::kFamilyPlaceholder));
    if (!model->face.isEmpty())
        LQImageViewWebImage::setWebImageWithSubURLString(*m_familyHostFaceImageView, model->face,
            ui::Image::named(LQFamilyStyle::kHeadPlaceholder));
    m_hostNameLabel->setText(ui::UserText::name(model->nickname));
    m_levLabel->setText(model->lev);
    const auto entry = LQLevelTable::entryForLevel(model->level);
    // Without a table entry only the name's colour needs setting, since reset() has already
    // removed the border and the level icon.
    if (!entry) {
        m_hostNameLabel->setTextColor(Qt::black);
    } else {
        const QColor color = LQColor::colorWithHex(entry->color);
        m_familyHostFaceImageView->setBorderWidth(1);
        m_familyHostFaceImageView->setBorderColor(color);
        m_hostNameLabel->setTextColor(color);
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, LQFamilyStyle::clearImage());
    }
    // Text that is not a number converts to 0 and gives no cups, while the label above still shows
    // the text as it came.
    setupCupNumberViewWithNumber(model->winnum.toLongLong());
    m_levLabel->setHidden(model->lev.isEmpty());
    m_hostImageView->setHidden(model->face.isEmpty());
    setNeedsLayout();
}

// Cuts the count to the whole cups that fit across the screen, never below zero. On a screen 375
// wide, 375 / 30 is 12.5, so the room is 12: a count of 20 gives 12, 5 gives 5 and -3 gives 0.
int LQFamilyDetailHeaderView::cupsThatFit(qint64 number)
{
    const qint64 room = qint64(ui::Screen::main().bounds().width() / kCupSide);
    return int(std::clamp<qint64>(number, 0, room));
}

void LQFamilyDetailHeaderView::setupCupNumberViewWithNumber(qint64 number)
{
    // The old row has to leave the view first; replacing the pointer alone would leave its cups on
    // screen under the new ones.
    if (m_cupNumberView)
        m_cupNumberView->removeFromSuperview();
    m_cupNumberView = std::make_shared<ui::View>(QRectF(0, 0, kDetailFirstCupsWidth, kCupSide));
    const int cups = cupsThatFit(number);
    for (int i = 0; i < cups; ++i) {
        auto cup = std::make_shared<ui::ImageView>(ui::Image::named("VevOzev_icon_cup"));
        cup->setFrame({ i * kCupSide, 0, kCupSide, kCupSide });
        cup->setContentMode(ui::ContentMode::ScaleAspectFit);
        m_cupNumberView->addSubview(cup);
    }
    // The width matches the cups exactly so that layoutSubviews() can centre the row by it: three
    // cups sit at 0, 30 and 60 in a row 90 wide.
    m_cupNumberView->setFrame({ 0, 0, cups * kCupSide, kCupSide });
    addSubview(m_cupNumberView);
    setNeedsLayout();
}

// Does nothing until a model with a uid has been set and a handler assigned, so a tap on a blank
// header is harmless.
void LQFamilyDetailHeaderView::onClickHost()
{
    if (m_hostModel && !m_hostModel->uid.isEmpty() && hostClickHandler)
        hostClickHandler(m_hostModel->uid);
}

void LQFamilyDetailHeaderView::layoutSubviews()
{
    const qreal w = bounds().width();
    m_familyLogoImageView->setFrame(
        { (w - kDetailLogoSide) / 2, kDetailLogoTop, kDetailLogoSide, kDetailLogoSide });
    m_cubNumberLabel->setFrame({ 0, kDetailCupTextTop, w, kDetailCupTextHeight });
    const qreal cupsWidth = m_cupNumberView->bounds().width();
    // The cups start where the count's text ends, at 86 + 18 = 104, and end at 134, which leaves
    // 16 points above the host area.
    m_cupNumberView->setFrame(
        { (w - cupsWidth) / 2, m_cubNumberLabel->frame().bottom(), cupsWidth, kCupSide });
    m_hostNameLabel->sizeToFit();
    // sizeToFit() gives the name's natural width; capping it at half the header keeps a long name
    // from pushing the level off the side.
    const qreal nameWidth = std::min(m_hostNameLabel->bounds().width(), w / 2);
    // The fixed parts add up to 108, so a name 80 wide makes an area of 188, centred at x 93.5 in
    // a width of 375. The final 30 is the level text's width and must match the frame set for it
    // below.
    const qreal areaWidth = kDetailFaceSide + kDetailGap + nameWidth + kDetailGap
        + kDetailLevelIconSide + kDetailGap + 30;
    m_hostArea->setFrame({ (w - areaWidth) / 2, kDetailHostTop, areaWidth, kDetailFaceSide + 10 });
    m_familyHostFaceImageView->setFrame({ 0, 0, kDetailFaceSide, kDetailFaceSide });
    // The mark sits across the head's top right corner, at x 35 and y -6, so it reaches outside
    // the host area's top edge.
    m_hostImageView->setFrame({ kDetailFaceSide - kDetailMarkSide / 2, -kDetailMarkSide / 3,
        kDetailMarkSide, kDetailMarkSide });
    const qreal textX = kDetailFaceSide + kDetailGap;
    const qreal textTop = (kDetailFaceSide - kDetailLineHeight) / 2;
    m_hostNameLabel->setFrame({ textX, textTop, nameWidth, kDetailLineHeight });
    const qreal iconX = textX + nameWidth + kDetailGap;
    m_levelImageView->setFrame({ iconX, textTop + (kDetailLineHeight - kDetailLevelIconSide) / 2,
        kDetailLevelIconSide, kDetailLevelIconSide });
    m_levLabel->setFrame(
        { iconX + kDetailLevelIconSide + kDetailGap, textTop, 30, kDetailLineHeight });
}
