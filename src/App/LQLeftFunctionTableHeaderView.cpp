/*
 * Builds the drawer's header once and fills it in two separate steps, because the number and
 * balances can be shown at once while the face and name depend on level data. The constructor
 * creates the parts without frames; layoutSubviews places them from the current bounds, so a
 * change of size needs no other code. Both setters take the same user model and may be called
 * again whenever it changes.
 */
#include "LQLeftFunctionTableHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "LQUserInfosModel.h"
#include "Label.h"

namespace
{
constexpr qreal kHeadSide = 70;
constexpr qreal kHeadTop = 30;
constexpr qreal kHeadRing = 1.5;
constexpr qreal kNameTop = 110;
constexpr qreal kNameFontSize = 16;
constexpr qreal kLineHeight = 22;
constexpr qreal kBalanceHeight = 24;
constexpr qreal kBalanceBottom = 12;
// Alpha 90 of 255 darkens the blurred picture by about 35 percent, which keeps the light text
// readable over it.
const QColor kDim { 0, 0, 0, 90 };
const QColor kSubtitle { 0xF0, 0xF0, 0xF0 };
const QString kHeadPlaceholder = QStringLiteral("icon_head_default");
} // namespace

LQLeftFunctionTableHeaderView::LQLeftFunctionTableHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setClipsToBounds(true);
    setBackgroundColor(QColor(0x5A, 0x4A, 0x6E));
    m_background = std::make_shared<ui::ImageView>();
    m_background->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_dim = std::make_shared<ui::View>();
    m_dim->setBackgroundColor(kDim);
    m_head = std::make_shared<LQUserHeaderView>();
    m_head->setBorder(kHeadRing);
    m_name = std::make_shared<LQNameLevelView>();
    m_name->setAlignment(LQNameLevelView::Center);
    m_name->setFontsize(kNameFontSize);
    m_name->setOnPicture(true);
    m_number = std::make_shared<ui::Label>();
    m_number->setFont(ui::Font::system(13));
    m_number->setTextColor(kSubtitle);
    m_number->setTextAlignment(Qt::AlignCenter);
    m_diamond = makeBalanceButton("LeftSlider_Balance_Diamond");
    m_gold = makeBalanceButton("LeftSlider_Balance_Gold");
    // Listed from back to front: the picture, the dimming layer over it, then the parts that must
    // stay undimmed.
    for (const auto &part : std::initializer_list<ui::View::Ptr> {
             m_background, m_dim, m_head, m_name, m_number, m_diamond, m_gold })
        addSubview(part);
}

std::shared_ptr<ui::Button> LQLeftFunctionTableHeaderView::makeBalanceButton(const char *icon)
{
    auto button = std::make_shared<ui::Button>();
    button->setImage(ui::Image::named(QString::fromLatin1(icon)));
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(ui::Font::system(14));
    button->setTitleEdgeInsets({ 0, 6, 0, 0 });
    return button;
}

void LQLeftFunctionTableHeaderView::setNumberAndBalances(const LQUserInfosModel &user)
{
    m_number->setText(QStringLiteral("耀号: %1").arg(user.uid));
    // An empty balance is shown as 0, so the button never loses its number.
    m_diamond->setTitle(user.diamond.isEmpty() ? QStringLiteral("0") : user.diamond);
    m_gold->setTitle(user.gold.isEmpty() ? QStringLiteral("0") : user.gold);
}

void LQLeftFunctionTableHeaderView::setFaceAndName(const LQUserInfosModel &user)
{
    m_head->setHeaderImageWithHeaderUrl(user.face, ui::Image::named(kHeadPlaceholder), user.level);
    // The same face address feeds both the round head picture and the blurred background.
    LQImageViewWebImage::setBluredWebImageSubURLString(*m_background, user.face, ui::Image());
    m_name->setDataWithName(user.nickname, user.level, user.lev, Qt::white);
}

void LQLeftFunctionTableHeaderView::layoutSubviews()
{
    const QRectF area = bounds();
    const qreal w = area.width();
    m_background->setFrame(area);
    m_dim->setFrame(area);
    // Centred: in a width of 240 the head starts at (240 - 70) / 2 = 85 and ends at y = 100, 10
    // above the name.
    m_head->setFrame(QRectF((w - kHeadSide) / 2, kHeadTop, kHeadSide, kHeadSide));
    m_name->setFrame(QRectF(0, kNameTop, w, kLineHeight));
    m_number->setFrame(QRectF(0, kNameTop + kLineHeight, w, kLineHeight - 4));
    // Measured from the bottom edge, unlike the parts above: at a height of 200 the balances start
    // at 200 - 12 - 24 = 164, below the number's end at 150.
    const qreal balanceY = area.height() - kBalanceBottom - kBalanceHeight;
    m_diamond->setFrame(QRectF(0, balanceY, w / 2, kBalanceHeight));
    m_gold->setFrame(QRectF(w / 2, balanceY, w / 2, kBalanceHeight));
}
