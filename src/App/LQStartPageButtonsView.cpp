/*
 * Creates the logo, two wide buttons, a caption and a row of three picture buttons, and places
 * them for whatever size the view has. The constructor only makes and styles them; their frames
 * come from layoutSubviews. What a tap does is left to the owner, which adds its targets through
 * the button accessors.
 */
#include "LQStartPageButtonsView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace
{
constexpr qreal kLogoSide = 120;
// The logo's disc stands where the splash draws its own (0.3 of the height),
// so the fade uncovers it in place.
constexpr qreal kLogoTopRatio = 0.3;
constexpr qreal kWideButtonHeight = 44;
constexpr qreal kSideMargin = 36;
constexpr qreal kButtonGap = 16;
constexpr qreal kSocialSide = 48;
constexpr qreal kSocialGap = 36;
constexpr qreal kBottomMargin = 40;
const QColor kAccent { 0xFF, 0x66, 0x00 };
const QColor kHint { 0x99, 0x99, 0x99 };
const char *const kLogoImage = "StartPage_Logo";
// The same platform pictures as the phone login screen.
const char *const kSocialImages[] = { "login_third_qq", "login_third_wechat", "login_third_weibo" };
} // namespace

LQStartPageButtonsView::LQStartPageButtonsView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    m_logo = std::make_shared<ui::ImageView>(ui::Image::named(kLogoImage));
    m_logo->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(m_logo);
    m_register = makeWideButton("注册", Qt::white, kAccent);
    m_register->setBorderWidth(1);
    m_register->setBorderColor(kAccent);
    m_login = makeWideButton("登录", kAccent, Qt::white);
    m_otherWays = std::make_shared<ui::Label>();
    m_otherWays->setText("其他方式登录");
    m_otherWays->setFont(ui::Font::system(13));
    m_otherWays->setTextColor(kHint);
    m_otherWays->setTextAlignment(Qt::AlignCenter);
    addSubview(m_otherWays);
    for (int i = 0; i < 3; ++i) {
        m_social[i] = std::make_shared<ui::Button>();
        // Tags start at 1 to match SocialTag; socialButton takes the 1 off again to find the array
        // slot.
        m_social[i]->setTag(i + 1);
        m_social[i]->setImage(ui::Image::named(kSocialImages[i]));
        addSubview(m_social[i]);
    }
}

std::shared_ptr<ui::Button> LQStartPageButtonsView::makeWideButton(
    const QString &title, const QColor &fill, const QColor &text)
{
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleColor(text);
    button->titleLabel()->setFont(ui::Font::system(kTitlePointSize));
    button->setBackgroundColor(fill);
    // Half of 44 is 22, which makes the ends half circles as long as layoutSubviews uses the same
    // height.
    button->setCornerRadius(kWideButtonHeight / 2);
    button->setClipsToBounds(true);
    addSubview(button);
    return button;
}

// Built from the constants the constructor loads by, so pictures read ahead from this list are the
// ones it asks for.
QStringList LQStartPageButtonsView::pictureNames()
{
    QStringList names { kLogoImage };
    for (const char *social : kSocialImages)
        names.append(social);
    return names;
}

// A tag outside 1 to 3 gives nullptr, so callers passing a computed tag must check.
ui::Button *LQStartPageButtonsView::socialButton(int tag) const
{
    return tag >= TagQQ && tag <= TagWeibo ? m_social[tag - 1].get() : nullptr;
}

// All but the logo is placed upward from the bottom edge. At 375 x 667 the social row starts at
// 667 - 40 - 48 = 579, login at 579 - 32 - 40 - 44 = 463 and registration at 463 - 16 - 44 = 403.
void LQStartPageButtonsView::layoutSubviews()
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_logo->setFrame(QRectF((w - kLogoSide) / 2, h * kLogoTopRatio, kLogoSide, kLogoSide));
    const qreal socialY = h - kBottomMargin - kSocialSide;
    // 3 * 48 + 2 * 36 = 216, so at a width of 375 the row starts at 79.5.
    const qreal rowWidth = 3 * kSocialSide + 2 * kSocialGap;
    for (int i = 0; i < 3; ++i)
        m_social[i]->setFrame(QRectF((w - rowWidth) / 2 + i * (kSocialSide + kSocialGap), socialY,
            kSocialSide, kSocialSide));
    m_otherWays->setFrame(QRectF(0, socialY - 32, w, 20));
    const qreal loginY = socialY - 32 - 40 - kWideButtonHeight;
    m_login->setFrame(QRectF(kSideMargin, loginY, w - 2 * kSideMargin, kWideButtonHeight));
    m_register->setFrame(QRectF(kSideMargin, loginY - kButtonGap - kWideButtonHeight,
        w - 2 * kSideMargin, kWideButtonHeight));
}
