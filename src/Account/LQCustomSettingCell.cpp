/*
 * Shows one settings item in a table row and passes the row's events back to that item.
 * settingCellWithTableView() supplies a reused or new cell, then setItem() fills the common parts
 * and applyType() sets up what the item's type needs. The switch, picture and account views are
 * created on first need and kept with the cell, so each later item must refresh them or take them
 * out. Their handlers look at m_item when they fire and so serve the item shown at that moment.
 */
#include "LQCustomSettingCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSettingThirdPartyTableViewCell.h"
#include "Label.h"
#include "Screen.h"
#include "Switch.h"
#include "TableView.h"

namespace
{
// The circular picture is centred as in the profile editor's 90-point head row.
constexpr qreal kPictureRowHeight = 90;
constexpr qreal kPictureRightRatio = 1.0 / 12;

// Turns the item's plain number into a cell style; an unknown number falls back to the default
// style.
ui::TableViewCell::Style cellStyleOf(int style)
{
    using S = ui::TableViewCell::Style;
    switch (style) {
    case LQCustomSettingItem::StyleValue1:
        return S::Value1;
    case LQCustomSettingItem::StyleValue2:
        return S::Value2;
    case LQCustomSettingItem::StyleSubtitle:
        return S::Subtitle;
    default:
        return S::Default;
    }
}

// Makes the view's presence match the flag and does nothing when it already does, so it can run on
// each reuse without adding the view twice.
void placeIn(ui::View &content, const std::shared_ptr<ui::View> &view, bool shown)
{
    if (shown && view->superview() != &content)
        content.addSubview(view);
    else if (!shown && view->superview() == &content)
        view->removeFromSuperview();
}
} // namespace

LQCustomSettingCell::LQCustomSettingCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    imageView()->setContentMode(ui::ContentMode::Center);
}

std::shared_ptr<LQCustomSettingCell> LQCustomSettingCell::settingCellWithTableView(
    ui::TableView &table, int style, const QColor &bgColor)
{
    auto cell = std::dynamic_pointer_cast<LQCustomSettingCell>(
        table.dequeueReusableCell(kReuseIdentifier));
    if (!cell) {
        // Style and background are applied to a new cell only. A reused one keeps those it was
        // made with, as all of them share one reuse identifier, so a table should ask for the same
        // values throughout.
        cell = std::make_shared<LQCustomSettingCell>(cellStyleOf(style), kReuseIdentifier);
        cell->setBackgroundColor(bgColor);
    }
    return cell;
}

void LQCustomSettingCell::setItem(LQCustomSettingItem::Ptr item)
{
    m_item = std::move(item);
    // A null item leaves the old content standing; the event handlers test m_item for this case.
    if (!m_item)
        return;
    setSelectionStyle(m_item->highlightsOnTouch() ? SelectionStyle::Default : SelectionStyle::None);
    // A reused row must not keep the last row's icon.
    imageView()->setImage(m_item->icon.isEmpty() ? ui::Image() : ui::Image::named(m_item->icon));
    textLabel()->setText(m_item->title);
    if (m_item->hasFont)
        textLabel()->setFont(m_item->font);
    if (m_item->titleColor.isValid())
        textLabel()->setTextColor(m_item->titleColor);
    // A cell may have no detail label, depending on its style, so it is tested before each use.
    if (ui::Label *detail = detailTextLabel()) {
        // Zero lines means no limit, so a long text can wrap.
        detail->setNumberOfLines(0);
        if (m_item->hasRightShowTextFont)
            detail->setFont(m_item->rightShowTextFont);
        if (m_item->rightShowTextColor.isValid())
            detail->setTextColor(m_item->rightShowTextColor);
    }
    applyType();
    setNeedsLayout();
}

void LQCustomSettingCell::applyType()
{
    using T = LQCustomSettingItem::Type;
    const int type = m_item->type;
    // Cleared first, so a switch left from the row's previous item does not stay beside the new
    // accessory.
    setAccessoryView(nullptr);
    switch (type) {
    case T::Arrow:
    case T::ArrowDetail:
    case T::Picture:
        setAccessoryType(AccessoryType::DisclosureIndicator);
        break;
    case T::Check:
        setAccessoryType(AccessoryType::Checkmark);
        break;
    case T::Switch:
        setAccessoryType(AccessoryType::None);
        // Called for its effect: it makes sure m_switch exists and carries the item's state before
        // it becomes the accessory.
        theSwitch();
        setAccessoryView(m_switch);
        break;
    default:
        setAccessoryType(AccessoryType::None);
        break;
    }
    // Types without a right-hand text get an empty one, which wipes what a previous item left
    // there.
    if (ui::Label *detail = detailTextLabel())
        detail->setText(
            type == T::Detail || type == T::ArrowDetail ? m_item->rightShowText : QString());
    if (type == T::Picture)
        theImageView();
    if (type == T::Accounts)
        thirdPartyCell();
    // Tests the member, not the type: a picture view made for an earlier item has to be removed
    // when the new one is of another type.
    if (m_imageView)
        placeIn(contentView(), m_imageView, type == T::Picture);
    if (m_thirdPartyCell)
        placeIn(contentView(), m_thirdPartyCell, type == T::Accounts);
}

// Creates the switch once; each call then sets it to the current item's state, so it also acts as
// the refresh on reuse.
ui::Switch *LQCustomSettingCell::theSwitch()
{
    if (!m_switch) {
        m_switch = std::make_shared<ui::Switch>();
        m_switch->addTarget(ui::Control::ValueChanged, [this](ui::Control &) {
            if (!m_item)
                return;
            // The callback reads the new state from the item.
            m_item->switchState = m_switch->isOn();
            if (m_item->switchClick)
                m_item->switchClick(*m_item);
        });
    }
    if (m_item)
        m_switch->setOn(m_item->currentSwitchState());
    return m_switch.get();
}

ui::ImageView *LQCustomSettingCell::theImageView()
{
    // Size and place are fixed at creation from the item of that time. On a 320-point screen a
    // 60-point square picture gets x = 320 - 60 - 26.7 = 233.3 and y = (90 - 60) / 2 = 15, and the
    // radius of 30 makes it a circle.
    if (!m_imageView) {
        const QSizeF size = m_item ? m_item->rightShowImageSize : QSizeF();
        const qreal screenWidth = ui::Screen::main().bounds().width();
        m_imageView = std::make_shared<ui::ImageView>(
            QRectF(screenWidth - size.width() - screenWidth * kPictureRightRatio,
                (kPictureRowHeight - size.height()) / 2, size.width(), size.height()));
        m_imageView->setCornerRadius(size.width() / 2);
        m_imageView->setClipsToBounds(true);
    }
    if (m_item) {
        const ui::Image fallback = ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder);
        // A web address wins over a local image; the placeholder stands in while there is neither,
        // and is handed to the web loader as well.
        if (!m_item->rightShowImageUrl.isEmpty())
            LQImageViewWebImage::setWebImageWithSubURLString(
                *m_imageView, m_item->rightShowImageUrl, fallback);
        else
            m_imageView->setImage(
                m_item->rightShowImage.isNull() ? fallback : m_item->rightShowImage);
    }
    return m_imageView.get();
}

LQSettingThirdPartyTableViewCell *LQCustomSettingCell::thirdPartyCell()
{
    if (!m_thirdPartyCell) {
        m_thirdPartyCell = std::make_shared<LQSettingThirdPartyTableViewCell>(QRectF(
            0, 0, ui::Screen::main().bounds().width(), LQSettingThirdPartyTableViewCell::kHeight));
        // Reads the callback from m_item at the tap, so a reused row answers for its current item.
        m_thirdPartyCell->clickBolck = [this](int tag) {
            if (m_item && m_item->thirdPartyAccountBtnClick)
                m_item->thirdPartyAccountBtnClick(tag);
        };
    }
    if (m_item) {
        // Null entries are skipped. An openType that is not a number becomes 0 through toInt().
        for (const auto &account : m_item->thirdPartyAccountArr) {
            if (account)
                m_thirdPartyCell->showAccount(
                    account->openType.toInt(), account->facePath, account->nickname);
        }
    }
    return m_thirdPartyCell.get();
}
