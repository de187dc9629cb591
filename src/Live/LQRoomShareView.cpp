/*
 * Keeps one sheet in a function-local static, builds it on first use and shows it again for each
 * opener. The sheet covers the screen and holds the panel, which is parked just below the bottom
 * edge; show slides it up with its buttons, and dismissSelf slides it back and detaches the sheet.
 * A button passes its tag, which is its share type, to the handler of the latest show.
 */
#include "LQRoomShareView.h"

#include "BlurView.h"
#include "Event.h"
#include "ImageView.h"
#include "LQRoomShareButton.h"
#include "Screen.h"
#include "Touch.h"
#include "ViewAnimation.h"
#include "Window.h"

#include <QCoreApplication>

namespace
{
constexpr qreal kShowSec = 0.25;
constexpr qreal kPanelDamping = 0.9;
constexpr qreal kPanelVelocity = 0.85;
constexpr qreal kButtonDamping = 0.8;
constexpr qreal kButtonVelocity = 0.75;
constexpr qreal kButtonStaggerSec = 0.075;
constexpr qreal kDismissSec = 0.15;
constexpr qreal kButtonBottomPt = 20;
constexpr qreal kTitleTopPt = 20;
constexpr qreal kTitleHeightPt = 20;

std::shared_ptr<LQRoomShareView> &sharedSheet()
{
    static std::shared_ptr<LQRoomShareView> sheet;
    return sheet;
}
} // namespace

// The frame places the panel, not this view, which covers the screen so that it also receives
// touches beside the panel.
LQRoomShareView::LQRoomShareView(const QRectF &frame)
    : ui::View(ui::Screen::main().bounds())
    , m_shareFrame(frame)
    , m_bgView(std::make_shared<ui::View>(frame))
{
    setBackgroundColor(Qt::transparent);
    setTag(kTag);
    buildPanel();
}

void LQRoomShareView::buildPanel()
{
    m_bgView->setUserInteractionEnabled(true);
    addSubview(m_bgView);
    const QRectF panel = m_bgView->bounds();
    m_bgView->addSubview(std::make_shared<ui::BlurView>(ui::BlurView::Style::Dark, panel));
    auto title = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("live_chat_share_title")));
    title->setFrame(QRectF(0.2 * panel.width(), kTitleTopPt, 0.6 * panel.width(), kTitleHeightPt));
    title->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgView->addSubview(title);

    const qreal screenWidth = ui::Screen::main().bounds().width();
    const qreal w = screenWidth * 2 / 15;
    const qreal margin = screenWidth / 15;
    const qreal n = qreal(m_types.size());
    // Spreads the buttons over what the margins leave. On a screen 450 wide, w is 60, margin 30
    // and gap (450 - 60 - 240) / 3 = 50, so the four start at 30, 140, 250 and 360 and the last
    // ends at 420. The division needs at least two types.
    const qreal gap = (width() - 2 * margin - n * w) / (n - 1);
    for (int i = 0; i < m_types.size(); ++i) {
        const int type = m_types.at(i);
        auto button = std::make_shared<LQRoomShareButton>(
            QRectF(margin + i * (w + gap), panel.height() - kButtonBottomPt - 1.2 * w, w, 1.2 * w),
            type, imageForShareBtnType(type), titleForShareBtnType(type));
        button->onCLickBtnHandler = [this](int tag) { onClickShareBtnWithType(tag); };
        m_bgView->addSubview(button);
        m_buttons.push_back(button);
    }
}

LQRoomShareView &LQRoomShareView::getShareView()
{
    auto &sheet = sharedSheet();
    if (!sheet) {
        // Views must go before the application object does.
        static const bool cleanup = [] {
            if (QCoreApplication::instance())
                qAddPostRoutine(&LQRoomShareView::resetShareView);
            return true;
        }();
        (void)cleanup;
        const QRectF screen = ui::Screen::main().bounds();
        // Owned by a shared_ptr because show hands shared_from_this to the window. The panel
        // starts just below the screen.
        sheet = std::make_shared<LQRoomShareView>(
            QRectF(0, screen.height(), screen.width(), kPanelHeightPt));
    }
    return *sheet;
}

void LQRoomShareView::resetShareView()
{
    if (auto &sheet = sharedSheet()) {
        sheet->removeFromSuperview();
        sheet.reset();
    }
}

LQRoomShareView &LQRoomShareView::showShareViewWithShareHandler(ShareHandler handler)
{
    auto &sheet = getShareView();
    sheet.show(std::move(handler));
    return sheet;
}

void LQRoomShareView::show(ShareHandler handler)
{
    m_shareHandler = std::move(handler);
    const auto windows = ui::Window::windows();
    if (!windows.empty())
        windows.front()->addSubview(shared_from_this());
    const qreal screenHeight = ui::Screen::main().bounds().height();
    ui::ViewAnimation::animateWithSpring(kShowSec, 0, kPanelDamping, kPanelVelocity, 0,
        [this, screenHeight] { m_bgView->setY(screenHeight - kPanelHeightPt); });
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto &button = *m_buttons[i];
        // Each button starts far below the panel, then they rise one after another: the delays are
        // 0.075, 0.15, 0.225 and 0.3 seconds, so the last one rests at 0.55.
        button.setY(height());
        ui::ViewAnimation::animateWithSpring(kShowSec, kButtonStaggerSec * qreal(i + 1),
            kButtonDamping, kButtonVelocity, 0,
            [this, &button] { button.setY(buttonRestingTop(button)); });
    }
}

qreal LQRoomShareView::buttonRestingTop(const LQRoomShareButton &button) const
{
    // Repeats the top that buildPanel uses, since show has moved the button by then: for a width
    // of 60 it is 130 - 20 - 72 = 38. Change the two together.
    return kPanelHeightPt - kButtonBottomPt - 1.2 * button.width();
}

void LQRoomShareView::onClickShareBtnWithType(int type)
{
    if (m_shareHandler)
        m_shareHandler(type);
    dismissSelf();
}

void LQRoomShareView::dismissSelf()
{
    // The completion runs after the slide, when a reset may already have freed the sheet; the weak
    // pointer then lets it end without touching it.
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::ViewAnimation::animate(
        kDismissSec, [this] { m_bgView->setY(ui::Screen::main().bounds().height()); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->removeFromSuperview();
        });
}

// Tells the sheet by its tag, and a button carries its share type as tag, so no share type may
// equal kTag (10).
void LQRoomShareView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    // Only a touch beside the panel lands on the sheet itself.
    if (!touches.empty() && touches.front()->view() && touches.front()->view()->tag() == kTag) {
        dismissSelf();
        return;
    }
    ui::View::touchesBegan(touches, event);
}

// Needs a case for each entry of m_types, as does titleForShareBtnType; otherwise the button is
// built from an empty picture name or title.
QString LQRoomShareView::imageForShareBtnType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Share_Live_QQ");
    case 2:
        return QStringLiteral("Share_Live_Wechat");
    case 4:
        return QStringLiteral("Share_Live_Zone");
    case 5:
        return QStringLiteral("Share_Live_Circle");
    default:
        return QString();
    }
}

QString LQRoomShareView::titleForShareBtnType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("QQ");
    case 2:
        return QStringLiteral("微信");
    case 4:
        return QStringLiteral("QQ空间");
    case 5:
        return QStringLiteral("朋友圈");
    default:
        return QString();
    }
}
