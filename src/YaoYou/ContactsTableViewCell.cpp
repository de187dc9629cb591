/*
 * Lays out a contact row that serves two modes: an invite button for a single contact, or a
 * selection mark with a tap on the whole row. setMultipleSelection() picks the mode by showing one
 * control, hiding the other and attaching or removing the tap recognizer. The cell keeps no
 * selection logic of its own: it reports touches through singleInviteClick and cellDidSelected,
 * which its user sets along with the texts and the mark.
 */
#include "ContactsTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "TapGestureRecognizer.h"

namespace
{
constexpr qreal kSeparatorX = 30;
constexpr qreal kSeparatorHeight = 0.1;
constexpr qreal kMarkX = 8;
constexpr qreal kMarkSide = 22;
constexpr qreal kTextX = 40;
constexpr qreal kInviteWidth = 56;
constexpr qreal kContactInviteHeight = 28;
constexpr qreal kRightMargin = 12;
const QColor kName(0x21, 0x22, 0x23);
const QColor kPhone(0x89, 0x89, 0x89);
const QColor kSeparator(0xc8, 0xc8, 0xc8);
} // namespace

ContactsTableViewCell::ContactsTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
    , m_nameLabel(std::make_shared<ui::Label>())
    , m_phoneLabel(std::make_shared<ui::Label>())
    , m_selectionBtn(ui::Button::create())
    , m_singleInviteBtn(ui::Button::create())
    , m_separator(std::make_shared<ui::View>())
{
    setBackgroundColor(Qt::white);
    m_nameLabel->setFont(ui::Font::system(15));
    m_nameLabel->setTextColor(kName);
    m_phoneLabel->setFont(ui::Font::system(12));
    m_phoneLabel->setTextColor(kPhone);
    m_selectionBtn->setImage(ui::Image::named(QStringLiteral("contacts_select_normal")));
    m_selectionBtn->setImage(
        ui::Image::named(QStringLiteral("contacts_select_selected")), ui::Control::Selected);
    m_selectionBtn->setUserInteractionEnabled(false); // the row's tap marks
    m_singleInviteBtn->setTitle(QStringLiteral("邀请"));
    m_singleInviteBtn->setTitleColor(kName);
    m_singleInviteBtn->titleLabel()->setFont(ui::Font::system(13));
    m_singleInviteBtn->setBorderWidth(0.5);
    m_singleInviteBtn->setBorderColor(kPhone);
    m_singleInviteBtn->setCornerRadius(4);
    m_singleInviteBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        // The handler is copied before the call, so it stays alive even if the call replaces the
        // member, as happens when the cell is filled again. An unset handler is skipped.
        if (const auto click = singleInviteClick)
            click();
    });
    m_separator->setBackgroundColor(kSeparator);
    for (const auto &v : std::initializer_list<ui::View::Ptr> {
             m_nameLabel, m_phoneLabel, m_selectionBtn, m_singleInviteBtn, m_separator })
        contentView().addSubview(v);
    // Created once but not attached yet, so a new cell doesn't react to row taps until multiple
    // mode is set.
    m_tapGes = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &) {
        if (const auto selected = cellDidSelected)
            selected();
    });
}

void ContactsTableViewCell::setMultipleSelection(bool on)
{
    m_selectionBtn->setHidden(!on);
    m_singleInviteBtn->setHidden(on);
    // Reused cells get this call again and again with the same value; testing the current state
    // first keeps the recognizer from being added twice or removed when absent.
    if (on && !tapAttached())
        addGestureRecognizer(m_tapGes);
    else if (!on && tapAttached())
        removeGestureRecognizer(m_tapGes.get());
}

bool ContactsTableViewCell::tapAttached() const
{
    for (const auto &recognizer : gestureRecognizers()) {
        if (recognizer == m_tapGes)
            return true;
    }
    return false;
}

void ContactsTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF area = bounds();
    m_selectionBtn->setFrame(QRectF(kMarkX, (area.height() - kMarkSide) / 2, kMarkSide, kMarkSide));
    // Leaves room for the invite button and a margin on both its sides. At a width of 375 the text
    // is 375 - 40 - 56 - 24 = 255 wide and ends at 295; the button runs from 307 to 363. The width
    // is the same in both modes, so the text doesn't shift when the mode changes.
    const qreal textWidth = area.width() - kTextX - kInviteWidth - 2 * kRightMargin;
    m_nameLabel->setFrame(QRectF(kTextX, 10, textWidth, 22));
    m_phoneLabel->setFrame(QRectF(kTextX, 32, textWidth, 18));
    m_singleInviteBtn->setFrame(QRectF(area.width() - kRightMargin - kInviteWidth,
        (area.height() - kContactInviteHeight) / 2, kInviteWidth, kContactInviteHeight));
    m_separator->setFrame(
        QRectF(kSeparatorX, kHeight - kSeparatorHeight, area.width(), kSeparatorHeight));
}
