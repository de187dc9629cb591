/*
 * Builds the camera menu's items once, in the constructor, and lets the owner decide what a tap
 * does. Each item carries its type as its tag, which the tap handler and setTitle read back. A tap
 * the owner accepts, or a touch outside the items, ends in dismissSelf, which leaves the closing
 * to dismissHandler when one is set.
 */
#include "LQLiveChatInputMenuView.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"

namespace
{
constexpr qreal kTriangleHeight = 8;
constexpr qreal kTriangleWidth = 15;
constexpr qreal kTriangleX = 0.6; // of the panel's width
constexpr qreal kTitleSize = 14;
constexpr qreal kImageAlpha = 0.5;
} // namespace

LQLiveChatInputMenuView::LQLiveChatInputMenuView(
    const QRectF &panelFrame, std::vector<int> types, SwitchHandler isSwitchOnHandler)
    : View(
        QRectF(0, 0, ui::Screen::main().bounds().width() * 2, ui::Screen::main().bounds().height()))
    , m_isSwitchOnHandler(std::move(isSwitchOnHandler))
{
    m_bgView = std::make_shared<ui::View>(panelFrame);
    addSubview(m_bgView);
    // The items share the height above the point: a panel 90 high with two items gives (90 - 8) /
    // 2 = 41 each. An empty list takes the 0 branch, which avoids a division by zero.
    const qreal itemHeight
        = types.empty() ? 0 : (panelFrame.height() - kTriangleHeight) / qreal(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        auto button = ui::Button::create(ui::Button::Type::Custom,
            QRectF(0, qreal(i) * itemHeight, panelFrame.width(), itemHeight));
        button->setBackgroundImage(ui::Image::named("live_chat_sub_bg"), ui::Control::Normal);
        button->imageView()->setAlpha(kImageAlpha);
        button->titleLabel()->setFont(ui::Font::system(kTitleSize));
        button->setTitleColor(Qt::white, ui::Control::Normal);
        // The parameter was moved into the member by the initialiser list, so the member must be
        // asked. The answer is read once; a later change of state needs setTitle.
        button->setTitle(titleForType(types[i], m_isSwitchOnHandler), ui::Control::Normal);
        button->setTag(types[i]);
        button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &item) {
            // Looked up at the tap, so the owner can set it after construction; with none set, a
            // tap just closes the menu.
            if (!btnClickHandler || btnClickHandler(item.tag()))
                dismissSelf();
        });
        m_bgView->addSubview(button);
        m_btnArr.push_back(button);
    }
    auto triangle = std::make_shared<ui::ImageView>(QRectF(panelFrame.width() * kTriangleX,
        panelFrame.height() - kTriangleHeight, kTriangleWidth, kTriangleHeight));
    triangle->setImage(ui::Image::named("live_chat_sub_triangle"));
    triangle->setUserInteractionEnabled(true);
    m_bgView->addSubview(triangle);
}

QString LQLiveChatInputMenuView::titleForType(int type, const SwitchHandler &isSwitchOn)
{
    switch (type) {
    case FlashLight:
        return isSwitchOn && isSwitchOn(type) ? QStringLiteral("关闭闪光灯")
                                              : QStringLiteral("开启闪光灯");
    case SwitchCamera:
        return QStringLiteral("切换摄像头");
    case Beauty:
        // With no handler to ask, beauty counts as on while the light above counts as off.
        return !isSwitchOn || isSwitchOn(type) ? QStringLiteral("美颜关闭")
                                               : QStringLiteral("美颜开启");
    default:
        return {};
    }
}

void LQLiveChatInputMenuView::setTitle(const QString &title, int type)
{
    for (const auto &button : m_btnArr)
        if (button->tag() == type)
            button->setTitle(title, ui::Control::Normal);
}

void LQLiveChatInputMenuView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    View::touchesBegan(touches, event);
    dismissSelf();
}

void LQLiveChatInputMenuView::dismissSelf()
{
    if (dismissHandler) {
        // The handler takes over the removal, so it can animate the panel before the view goes.
        dismissHandler();
        return;
    }
    removeFromSuperview();
}
