/*
 * Places a single quit button below the settings; its tap action is left to the owner, through
 * quitGroupBtn().
 */
#include "LQGroupSettingFooterView.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"

namespace
{
constexpr qreal kQuitInset = 20;
constexpr qreal kQuitTop = 30;
constexpr qreal kQuitHeight = 44;
constexpr qreal kQuitFontPt = 17;
constexpr qreal kQuitCap = 10;
} // namespace

LQGroupSettingFooterView::LQGroupSettingFooterView(const QRectF &frame)
    : ui::View(frame)
{
    // The width comes from the frame at construction: 375 points give a button of 335.
    m_quitGroupBtn = ui::Button::create(ui::Button::Type::Custom,
        { kQuitInset, kQuitTop, frame.width() - 2 * kQuitInset, kQuitHeight });
    m_quitGroupBtn->setTitle(QStringLiteral("退出该群"));
    m_quitGroupBtn->setTitleColor(Qt::white);
    m_quitGroupBtn->titleLabel()->setFont(ui::Font::system(kQuitFontPt));
    // The 10-point caps at left and right keep their shape while the middle stretches to the
    // button's width.
    m_quitGroupBtn->setBackgroundImage(ui::Image::named(QStringLiteral("login_login_btn_orange"))
                                           .resizableImage({ 0, kQuitCap, 0, kQuitCap }));
    addSubview(m_quitGroupBtn);
}
