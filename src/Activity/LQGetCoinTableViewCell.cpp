/*
 * Builds one row of a task list, fills it from a mission model and reports taps on its claim
 * button. The constructor makes the subviews once, setTaskModel refills them whenever the row is
 * reused, and layoutSubviews alone places them. The task id travels through the button's tag:
 * setTaskModel writes it, and onClickGetCoin reads it and hands it to clickBlock.
 */
#include "LQGetCoinTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQMissionStyle.h"
#include "Label.h"
#include "Log.h"
#include "MappedPixels.h"

namespace
{

constexpr qreal kTaskIconSide = 30;
constexpr qreal kTaskTextGap = 12;
constexpr qreal kTaskNameTop = 10;
constexpr qreal kTaskLineHeight = 20;
constexpr qreal kCoinSide = 14;
constexpr qreal kCoinGap = 4;
constexpr qreal kClaimWidth = 64;
constexpr qreal kClaimHeight = 28;
constexpr qreal kClaimRightInset = 14;
const QColor kTaskNameColor(0x33, 0x33, 0x33);
// Compared as text with the model's currency; any other value, an empty one included, gets the
// coin picture.
const QString kDiamondCurrency = QStringLiteral("3");

// Icons load with no placeholder: a reused row shows nothing until its own arrives.
const ui::Image &noTaskIcon()
{
    static const ui::Image none = [] {
        QImage clear = ui::blankImage(QSize(1, 1));
        return ui::Image(clear);
    }();
    return none;
}

} // namespace

LQGetCoinTableViewCell::LQGetCoinTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_taskIcon = std::make_shared<ui::ImageView>();
    m_taskItem = std::make_shared<ui::Label>();
    m_taskItem->setFont(ui::Font::system(15));
    m_taskItem->setTextColor(kTaskNameColor);
    m_taskValue = std::make_shared<ui::Label>();
    m_taskValue->setFont(ui::Font::system(13));
    m_taskValue->setTextColor(LQMissionStyle::kSecondaryText);
    m_coinIcon = std::make_shared<ui::ImageView>();
    m_getCoinBtn = ui::Button::create(ui::Button::Type::Custom);
    m_getCoinBtn->setImage(ui::Image::named(LQMissionStyle::kClaimPicture));
    m_getCoinBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickGetCoin(); });
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQMissionStyle::kSeparator);
    for (const auto &view : std::initializer_list<ui::View::Ptr> {
             m_taskIcon, m_taskItem, m_taskValue, m_coinIcon, m_getCoinBtn, m_separator })
        contentView().addSubview(view);
}

void LQGetCoinTableViewCell::setTaskModel(const std::shared_ptr<LQMissionModel> &model)
{
    m_taskModel = model;
    // A null model only clears taskModel(); texts, pictures and tag keep what the last model gave.
    if (!model)
        return;
    m_taskItem->setText(model->taskName);
    m_taskValue->setText(model->award);
    // toInt() gives 0 for an id that is empty or not a number, and clickBlock would then get 0.
    m_getCoinBtn->setTag(model->tid.toInt());
    LQImageViewWebImage::setWebImageWithSubURLString(*m_taskIcon, model->icon, noTaskIcon());
    m_coinIcon->setImage(
        ui::Image::named(model->currency == kDiamondCurrency ? LQMissionStyle::kDiamondPicture
                                                             : LQMissionStyle::kCoinPicture));
    setNeedsLayout();
}

void LQGetCoinTableViewCell::setEdgeToSupview(qreal edge)
{
    m_edge = edge;
    setNeedsLayout();
}

void LQGetCoinTableViewCell::setSeparatorX(qreal x)
{
    m_separatorX = x;
    setNeedsLayout();
}

void LQGetCoinTableViewCell::onClickGetCoin()
{
    const int tid = m_getCoinBtn->tag();
    LQLog(QStringLiteral("领取任务奖励：%1").arg(tid));
    // Calling an empty std::function throws, so clickBlock is tested first.
    if (clickBlock && !m_getCoinBtn->isSelected())
        clickBlock(tid);
}

void LQGetCoinTableViewCell::layoutSubviews()
{
    // The base class goes first, so whatever it does to the content view is done before the bounds
    // are read.
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_taskIcon->setFrame(
        { m_edge, (box.height() - kTaskIconSide) / 2, kTaskIconSide, kTaskIconSide });
    // With an edge of 10 in a row 320 wide, the text starts at 10 + 30 + 12 = 52, the button at
    // 320 - 14 - 64 = 242, and the name is 242 - 12 - 52 = 178 wide.
    const qreal textX = m_edge + kTaskIconSide + kTaskTextGap;
    const qreal claimX = box.width() - kClaimRightInset - kClaimWidth;
    const qreal textWidth = claimX - kTaskTextGap - textX;
    m_taskItem->setFrame({ textX, kTaskNameTop, textWidth, kTaskLineHeight });
    const qreal valueY = kTaskNameTop + kTaskLineHeight;
    m_coinIcon->setFrame(
        { textX, valueY + (kTaskLineHeight - kCoinSide) / 2, kCoinSide, kCoinSide });
    // In the same row the award starts at 52 + 14 + 4 = 70 and runs right up to the button.
    const qreal valueX = textX + kCoinSide + kCoinGap;
    m_taskValue->setFrame({ valueX, valueY, claimX - valueX, kTaskLineHeight });
    m_getCoinBtn->setFrame(
        { claimX, (box.height() - kClaimHeight) / 2, kClaimWidth, kClaimHeight });
    m_separator->setFrame({ m_separatorX, box.height() - LQMissionStyle::kSeparatorHeight,
        box.width() - m_separatorX, LQMissionStyle::kSeparatorHeight });
}
