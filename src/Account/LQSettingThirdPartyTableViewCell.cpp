/*
 * Lays out three equal columns, each a round head button with a badge and a name below. Tags run
 * from 1 and the column array from 0, and column() does that step for the accessors and
 * showAccount. A press goes out through clickBolck with the button's tag; showAccount turns a
 * column into a bound one and ends its presses.
 */
#include "LQSettingThirdPartyTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "UserText.h"
#include "WebImageLoading.h"

namespace
{
constexpr qreal kPlatformHeadSide = 30;
constexpr qreal kPlatformHeadTop = 4;
constexpr qreal kNameHeight = 14;
constexpr qreal kNameFontSize = 10;
constexpr qreal kBadgeSide = 12;
const QColor kNameColor(0x89, 0x89, 0x89);
// The order here and in kPlatformNames must follow the Platform values, since the loop index picks
// the image, the name and the tag.
const char *const kHeadImages[]
    = { "setting_account_qq", "setting_account_wechat", "setting_account_weibo" };
const char *const kPlatformNames[] = { "QQ", "微信", "微博" };
constexpr auto kBadgeImage = "setting_account_badge";
constexpr auto kLoadingImage = "icon_vevozev_default";
} // namespace

LQSettingThirdPartyTableViewCell::LQSettingThirdPartyTableViewCell(const QRectF &frame)
    : ui::View(frame)
{
    for (int i = 0; i < 3; ++i) {
        Column &c = m_columns[i];
        c.head = ui::Button::create(ui::Button::Type::Custom);
        c.head->setTag(i + 1);
        c.head->setImage(ui::Image::named(kHeadImages[i]));
        c.head->setCornerRadius(kPlatformHeadSide / 2);
        c.head->setClipsToBounds(true);
        // clickBolck is read at the press, not here, so the owner can set it after construction.
        c.head->addTarget(ui::Control::TouchUpInside, [this](ui::Control &sender) {
            if (clickBolck)
                clickBolck(sender.tag());
        });
        c.name = std::make_shared<ui::Label>();
        c.name->setText(kPlatformNames[i]);
        c.name->setFont(ui::Font::system(kNameFontSize, ui::Font::Weight::Light));
        c.name->setTextColor(kNameColor);
        c.name->setTextAlignment(Qt::AlignHCenter);
        c.badge = std::make_shared<ui::ImageView>();
        c.badge->setImage(ui::Image::named(kBadgeImage));
        c.badge->setHidden(true);
        addSubview(c.head);
        addSubview(c.name);
        addSubview(c.badge);
    }
}

const LQSettingThirdPartyTableViewCell::Column *LQSettingThirdPartyTableViewCell::column(
    int tag) const
{
    // Tags 1 to 3 give columns 0 to 2; another tag gives null, which callers must check.
    return tag >= QQ && tag <= Weibo ? &m_columns[tag - 1] : nullptr;
}

ui::Button *LQSettingThirdPartyTableViewCell::headerButton(int tag) const
{
    const Column *c = column(tag);
    return c ? c->head.get() : nullptr;
}

ui::Label *LQSettingThirdPartyTableViewCell::nameLabel(int tag) const
{
    const Column *c = column(tag);
    return c ? c->name.get() : nullptr;
}

ui::ImageView *LQSettingThirdPartyTableViewCell::badgeImageView(int tag) const
{
    const Column *c = column(tag);
    return c ? c->badge.get() : nullptr;
}

void LQSettingThirdPartyTableViewCell::showAccount(
    int tag, const QString &facePath, const QString &nickname)
{
    const Column *c = column(tag);
    if (!c)
        return;
    ui::WebImageLoading::setImage(*c->head, ui::Control::Normal,
        { .url = QUrl(facePath), .placeholder = ui::Image::named(kLoadingImage) });
    // A bound head no longer reports presses, so binding cannot be started again from this column.
    c->head->setUserInteractionEnabled(false);
    c->badge->setHidden(false);
    c->name->setText(ui::UserText::name(nickname));
}

void LQSettingThirdPartyTableViewCell::layoutSubviews()
{
    ui::View::layoutSubviews();
    // At a width of 300 the columns are 100 wide. The first head spans 35 to 65 across and 4 to 34
    // down, its badge 59 to 71 across and 22 to 34 down, and the name 34 to 48 down, within
    // kHeight.
    const qreal columnWidth = bounds().width() / 3;
    for (int i = 0; i < 3; ++i) {
        const Column &c = m_columns[i];
        const qreal centerX = columnWidth * (i + 0.5);
        const QRectF head(centerX - kPlatformHeadSide / 2, kPlatformHeadTop, kPlatformHeadSide,
            kPlatformHeadSide);
        c.head->setFrame(head);
        c.badge->setFrame(QRectF(
            head.right() - kBadgeSide / 2, head.bottom() - kBadgeSide, kBadgeSide, kBadgeSide));
        c.name->setFrame(QRectF(columnWidth * i, head.bottom(), columnWidth, kNameHeight));
    }
}
