/*
 * Builds the group chat screen once its view has loaded: navigation bar, input, message list, then
 * the live badge. The list and the input split the height left after kBarsHeight, so their frames
 * depend on the same two constants. The views are owned here, and the input refers back to this
 * controller to present other screens.
 */
#include "LQGroupChatViewController.h"

#include "Font.h"
#include "LQButton.h"
#include "LQGroupChatInputView.h"
#include "LQGroupChatTableView.h"
#include "LQGroupLiveUserView.h"
#include "Label.h"
#include "Screen.h"

namespace
{
constexpr qreal kGroupSettingFontPt = 16;
constexpr qreal kLiveBadgeWidth = 80;
constexpr qreal kLiveBadgeHeight = 70;
constexpr qreal kLiveBadgeTop = 20;

QSizeF groupChatScreenSize()
{
    return ui::Screen::main().bounds().size();
}
} // namespace

void LQGroupChatViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    initUI();
}

void LQGroupChatViewController::initUI()
{
    initNav();
    initChatInputView();
    initTableView();
    initLiveUserView();
}

void LQGroupChatViewController::initNav()
{
    setTitle(QStringLiteral("群聊"));
    enableNavigationBackWithPopFunction(0, true);
    m_groupSettingBtn = std::make_shared<LQButton>();
    m_groupSettingBtn->setTitle(QStringLiteral("群设置"));
    m_groupSettingBtn->titleLabel()->setFont(ui::Font::system(kGroupSettingFontPt));
    // Sizing comes after the title and font, since both decide the fitted size.
    m_groupSettingBtn->sizeToFit();
    m_groupSettingBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickGroupSettingBtn(); });
    addRightNavigationButtonWithArray({ m_groupSettingBtn });
}

void LQGroupChatViewController::initChatInputView()
{
    const QSizeF screen = groupChatScreenSize();
    // On a 375 by 667 screen the input starts at 667 - 100 - 64 = 503, exactly where the list
    // ends. A change to one of these sums has to be made in initTableView as well.
    m_chatInputView = std::make_shared<LQGroupChatInputView>(
        QRectF(0, screen.height() - kInputHeight - kBarsHeight, screen.width(), kInputHeight));
    // The controller owns the input, so the input holds it weakly; a strong pointer back would
    // keep both alive.
    m_chatInputView->viewController = weak_from_this();
    view()->addSubview(m_chatInputView);
}

void LQGroupChatViewController::initTableView()
{
    const QSizeF screen = groupChatScreenSize();
    m_chatTableView = std::make_shared<LQGroupChatTableView>(
        QRectF(0, 0, screen.width(), screen.height() - kInputHeight - kBarsHeight));
    view()->addSubview(m_chatTableView);
}

void LQGroupChatViewController::initLiveUserView()
{
    m_liveUserView = std::make_shared<LQGroupLiveUserView>(
        QRectF(groupChatScreenSize().width() - kLiveBadgeWidth, kLiveBadgeTop, kLiveBadgeWidth,
            kLiveBadgeHeight));
    // Added after the list, whose top right corner it overlaps, so that it is drawn above the
    // rows.
    view()->addSubview(m_liveUserView);
}

void LQGroupChatViewController::onClickGroupSettingBtn()
{
    // Kept as the group chat has it: the group settings are not reached from here.
}
