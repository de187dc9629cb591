/*
 * Fills its whole area with one button and passes its tap on to the owner through a callback.
 */
#include "LQYaoYouFooterView.h"

#include "Button.h"
#include "LQYaoYouStyle.h"

LQYaoYouFooterView::LQYaoYouFooterView(const QRectF &frame)
    : ui::View(frame)
{
    m_btn = std::make_shared<ui::Button>();
    m_btn->setTitle(QStringLiteral("通讯录"));
    m_btn->setTitleColor(LQYaoYouStyle::kHeaderBackground);
    m_btn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { buttonClick(); });
    addSubview(m_btn);
}

void LQYaoYouFooterView::buttonClick()
{
    // Calling an empty std::function throws, so a tap without a callback does nothing.
    if (contactBlock)
        contactBlock();
}

void LQYaoYouFooterView::layoutSubviews()
{
    ui::View::layoutSubviews();
    m_btn->setFrame(bounds());
}
