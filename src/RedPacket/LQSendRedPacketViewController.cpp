/*
 * Runs the screen for sending a red packet: two tabs over a two-page pager, with the pair of forms
 * chosen by the chat type. A confirmed form calls back through its confirmAction into one of the
 * onClickConfirm methods, which logs, checks the amount and, for group packets, the share count,
 * hands the texts to the delegate and closes the screen. A failed check shows a dialog and leaves
 * the form open. The tabs, the indicator strip and the pager show one shared position, so tab taps
 * and the scroll callbacks must keep all three in step.
 */
#include "LQSendRedPacketViewController.h"

#include "Font.h"
#include "Keyboard.h"
#include "LQAlertView.h"
#include "LQDialogView.h"
#include "LQGiftDataModel.h"
#include "LQRedPacketStyle.h"
#include "LQRouter.h"
#include "LQSendGroupPasswordRedPacketView.h"
#include "LQSendNormalRedPacketView.h"
#include "LQSendPasswordRedPacketView.h"
#include "LQSendRandomlRedPacketView.h"
#include "LQServerUrls.h"
#include "LQWebViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "TextInput.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kBarHeight = 64;
constexpr qreal kTabHeight = 44;
constexpr qreal kStripHeight = 3;
// Taken off the pager's content height so that the content is shorter than the pager and has no
// room to scroll vertically. On a page 667 high the pager is 556 and its content 406.
constexpr qreal kPagerSlack = 150;
const QColor kBarRed(0xd9, 0x3a, 0x2b);
const QColor kTabGrey(0x99, 0x99, 0x99);
// Passwords never reach the log; the line keeps its shape.
const QString kMaskedPassword = QStringLiteral("******");

struct TabTitles {
    QString first;
    QString second;
};

// A type other than kGroup gets the one-to-one titles, whereas the pager installs forms for
// kSingleChat and kGroup and stays empty for another value.
TabTitles tabTitlesFor(qint64 type)
{
    if (type == LQSendRedPacketViewController::kGroup)
        return { QStringLiteral("口令红包"), QStringLiteral("拼手气红包") };
    return { QStringLiteral("口令红包"), QStringLiteral("普通红包") };
}

} // namespace

std::shared_ptr<LQSendRedPacketViewController>
LQSendRedPacketViewController::redPacketControllerWithType(qint64 type)
{
    // Made as a shared object because weakSelf relies on shared_from_this, which needs an owning
    // shared_ptr.
    return std::make_shared<LQSendRedPacketViewController>(type);
}

LQSendRedPacketViewController::LQSendRedPacketViewController(qint64 type)
    : m_redPacketType(type)
{
    m_keyboard = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &note) {
        using Name = ui::KeyboardNotification::Name;
        // The observer is registered at construction, before viewDidLoad creates the pager, so a
        // keyboard notice can arrive while the pager is still null.
        if ((note.name != Name::WillShow && note.name != Name::WillHide) || !m_contentScrollView)
            return;
        // The pager never scrolls up and down: the keyboard only resets it.
        ui::ViewAnimation::animate(note.durationSec, 0, ui::ViewAnimation::CurveEaseInOut, [this] {
            // x is kept so that the current tab's page stays in view; y alone goes back to 0.
            m_contentScrollView->setContentOffset(
                QPointF(m_contentScrollView->contentOffset().x(), 0));
        });
    });
}

LQSendRedPacketViewController::~LQSendRedPacketViewController()
{
    // The pager is shared and may outlive this controller, so its pointer back is cleared. It is
    // null if the view was never loaded.
    if (m_contentScrollView)
        m_contentScrollView->setDelegate(nullptr);
}

std::weak_ptr<LQSendRedPacketViewController> LQSendRedPacketViewController::weakSelf()
{
    // Can't be used in the constructor, where no shared_ptr owns the object yet.
    return std::static_pointer_cast<LQSendRedPacketViewController>(shared_from_this());
}

void LQSendRedPacketViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setNavigationBarHidden(true);
    view()->setBackgroundColor(LQRedPacketStyle::kPageBackground);
    // The order matters. initHeader makes the tab buttons and labels that setupButton sets, and
    // initIndicatorScrollView makes the strip whose bottom edge places the pager. The pager comes
    // last since its forms need its size.
    initHeader();
    initIndicatorScrollView();
    setupButton();
    setupContentScrollViewWithType(m_redPacketType);
}

void LQSendRedPacketViewController::initHeader()
{
    ui::View &page = *view();
    const qreal w = page.bounds().width();
    auto bar = std::make_shared<ui::View>(QRectF(0, 0, w, kBarHeight));
    bar->setBackgroundColor(kBarRed);
    auto title = std::make_shared<ui::Label>(QRectF(0, 20, w, kTabHeight));
    title->setText(QStringLiteral("发红包"));
    title->setTextColor(Qt::white);
    title->setFont(ui::Font::bold(17));
    title->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(title);
    auto close = std::make_shared<ui::Button>(QRectF(8, 20, 50, kTabHeight));
    close->setTitle(QStringLiteral("关闭"));
    close->setTitleColor(Qt::white);
    close->titleLabel()->setFont(ui::Font::system(15));
    close->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickButtonClose(); });
    bar->addSubview(close);
    page.addSubview(bar);

    const TabTitles titles = tabTitlesFor(m_redPacketType);
    // Builds one tab from three layers with the same frame: a white background, the button, and a
    // bold label with the same text on top. The button and label are written to the members passed
    // by reference, which setupButton and the scroll callbacks use later. On a page 375 wide, tab
    // 1 starts at 187.5.
    const auto tab = [&page, w](int index, const QString &text, std::shared_ptr<ui::Button> &button,
                         std::shared_ptr<ui::Label> &label) {
        const QRectF frame(w / 2 * index, kBarHeight, w / 2, kTabHeight);
        auto background = std::make_shared<ui::View>(frame);
        background->setBackgroundColor(Qt::white);
        page.addSubview(background);
        button = std::make_shared<ui::Button>(frame);
        button->setTitle(text);
        button->setTitleColor(kTabGrey);
        button->setTitleColor(LQRedPacketStyle::kInk, ui::Control::Selected);
        button->titleLabel()->setFont(ui::Font::system(15));
        label = std::make_shared<ui::Label>(frame);
        label->setText(text);
        label->setTextColor(LQRedPacketStyle::kInk);
        label->setFont(ui::Font::bold(15));
        label->setTextAlignment(Qt::AlignCenter);
        page.addSubview(button);
        page.addSubview(label);
    };
    tab(0, titles.first, m_passwordRedPacketBtn, m_passwordRedPacketHighligtedLabel);
    tab(1, titles.second, m_normalRedPacketBtn, m_normalRedPacketHighlightedLabel);
    m_passwordRedPacketBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickPasswordRedPacket(); });
    m_normalRedPacketBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickNormalRedPacket(); });
}

void LQSendRedPacketViewController::initIndicatorScrollView()
{
    const qreal w = view()->bounds().width();
    m_titleIndicatorScrollView
        = std::make_shared<ui::View>(QRectF(0, kBarHeight + kTabHeight, w, kStripHeight));
    m_titleIndicatorScrollView->setBackgroundColor(Qt::white);
    // Half the strip's width, so the bar fits exactly under one of the two tabs.
    m_titleIndicatorView = std::make_shared<ui::View>(QRectF(0, 0, w / 2, kStripHeight));
    m_titleIndicatorView->setBackgroundColor(LQRedPacketStyle::kInk);
    m_titleIndicatorScrollView->addSubview(m_titleIndicatorView);
    view()->addSubview(m_titleIndicatorScrollView);
}

void LQSendRedPacketViewController::setupButton()
{
    // Matches the pager's starting offset of 0, the password page. The bold labels are hidden at
    // rest and take part in the cross-fade while the pager moves.
    m_passwordRedPacketBtn->setSelected(true);
    m_normalRedPacketBtn->setSelected(false);
    m_passwordRedPacketHighligtedLabel->setHidden(true);
    m_normalRedPacketHighlightedLabel->setHidden(true);
}

void LQSendRedPacketViewController::setupContentScrollViewWithType(qint64 type)
{
    const QRectF page = view()->bounds();
    // The bar, tabs and strip add up to 64 + 44 + 3 = 111, so the pager starts there and takes the
    // rest of the page.
    const qreal top = m_titleIndicatorScrollView->frame().bottom();
    m_contentScrollView
        = std::make_shared<ui::ScrollView>(QRectF(0, top, page.width(), page.height() - top));
    m_contentScrollView->setKeyboardDismissMode(ui::ScrollView::KeyboardDismissMode::OnDrag);
    m_contentScrollView->setBackgroundColor(LQRedPacketStyle::kPageBackground);
    m_contentScrollView->setPagingEnabled(true);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->setShowsVerticalScrollIndicator(false);
    m_contentScrollView->setBounces(false);
    m_contentScrollView->setContentSize(
        QSizeF(page.width() * 2, m_contentScrollView->bounds().height() - kPagerSlack));
    m_contentScrollView->setDelegate(this);
    view()->addSubview(m_contentScrollView);
    if (type == kSingleChat)
        installSingleChatRedPacketView();
    else if (type == kGroup)
        installGroupRedPacketView();
}

void LQSendRedPacketViewController::addPage(const std::shared_ptr<ui::View> &page, int index)
{
    // The forms are built at the origin with the pager's size, then shifted by whole pages: on a
    // pager 375 wide, index 0 sits at 0 and index 1 at 375.
    page->setOrigin(QPointF(m_contentScrollView->bounds().width() * index, 0));
    m_contentScrollView->addSubview(page);
}

void LQSendRedPacketViewController::installSingleChatRedPacketView()
{
    const QRectF frame(QPointF(), m_contentScrollView->bounds().size());
    // The controller owns the forms and the forms own these callbacks, so capturing a strong
    // pointer would form a cycle and keep the controller alive. Locking inside the callback holds
    // it for the length of the call, during which the screen is dismissed.
    const auto self = weakSelf();
    m_passwordView = std::make_shared<LQSendPasswordRedPacketView>(frame);
    m_passwordView->confirmAction = [self](const QString &password, const QString &amount) {
        if (auto strong = self.lock())
            strong->onClickConfirmWithPassword(password, amount);
    };
    m_normalView = std::make_shared<LQSendNormalRedPacketView>(frame);
    // The form hands on the amount first, but onClickConfirmWithMessage takes the message first.
    // Both are QString, so a mix-up would compile.
    m_normalView->confirmAction = [self](const QString &amount, const QString &message) {
        if (auto strong = self.lock())
            strong->onClickConfirmWithMessage(message, amount);
    };
    addPage(m_passwordView, 0);
    addPage(m_normalView, 1);
}

void LQSendRedPacketViewController::installGroupRedPacketView()
{
    const QRectF frame(QPointF(), m_contentScrollView->bounds().size());
    const auto self = weakSelf();
    m_groupPasswordView = std::make_shared<LQSendGroupPasswordRedPacketView>(frame);
    m_groupPasswordView->confirmAction
        = [self](const QString &password, const QString &number, const QString &total) {
              if (auto strong = self.lock())
                  strong->onClickConfirmWithPasswordNumber(password, number, total);
          };
    m_randomView = std::make_shared<LQSendRandomlRedPacketView>(frame);
    // The form's order is total, number, message; the handler wants number, total, message. The
    // first two are swapped on purpose here.
    m_randomView->confirmAction
        = [self](const QString &total, const QString &number, const QString &message) {
              if (auto strong = self.lock())
                  strong->onClickConfirmWithNumber(number, total, message);
          };
    addPage(m_groupPasswordView, 0);
    addPage(m_randomView, 1);
}

bool LQSendRedPacketViewController::checkAmount(const QString &amount)
{
    const qint64 value = LQGiftDataModel::integerValue(amount);
    // Both bounds are inclusive. The value is parsed for this test alone; the callers pass the
    // original text on.
    if (value >= kMinAmount && value <= kMaxAmount)
        return true;
    LQDialogView::showDialog(kAmountTip);
    return false;
}

bool LQSendRedPacketViewController::checkNumber(const QString &number)
{
    if (LQGiftDataModel::integerValue(number) != 0)
        return true;
    LQDialogView::showDialog(kNoShareTip);
    return false;
}

void LQSendRedPacketViewController::onClickConfirmWithPassword(
    const QString &password, const QString &amount)
{
    // Written before the check, so refused attempts are logged too, with the mask standing in for
    // the password.
    LQLog(QStringLiteral("---->发送红包 口令：%1 金额：%2").arg(kMaskedPassword, amount));
    if (!checkAmount(amount))
        return;
    // The delegate is optional: with none set nothing is sent, yet the screen still closes.
    if (delegate)
        delegate->sendRedPacketWithamountPassword(amount, password);
    dismissSelf();
}

void LQSendRedPacketViewController::onClickConfirmWithMessage(
    const QString &message, const QString &amount)
{
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls, a greeting containing "%2" would be taken for a place and replaced by the amount.
    LQLog(QStringLiteral("---->发送红包 信息：%1 金额：%2").arg(message, amount));
    if (!checkAmount(amount))
        return;
    if (delegate)
        delegate->sendRedPacketWithamount(amount, message);
    dismissSelf();
}

void LQSendRedPacketViewController::onClickConfirmWithNumber(
    const QString &number, const QString &amount, const QString &message)
{
    LQLog(QStringLiteral("---->发送红包 数量：%1 金额：%2 信息：%3").arg(number, amount, message));
    // The amount is tested first and a failure skips the share test, so at most one dialog
    // appears. The form has already made sure that there are no more shares than coins.
    if (!checkAmount(amount) || !checkNumber(number))
        return;
    if (delegate)
        delegate->sendRedPacketWithamount(amount, message, number);
    dismissSelf();
}

void LQSendRedPacketViewController::onClickConfirmWithPasswordNumber(
    const QString &password, const QString &number, const QString &totalAmount)
{
    LQLog(QStringLiteral("---->发送红包 数量：%1 金额：%2 口令：%3")
              .arg(number, totalAmount, kMaskedPassword));
    if (!checkAmount(totalAmount) || !checkNumber(number))
        return;
    // The amount goes before the password here, unlike in this method's own parameters.
    if (delegate)
        delegate->sendRedPacketWithamountPassword(totalAmount, password, number);
    dismissSelf();
}

void LQSendRedPacketViewController::onClickButtonClose()
{
    dismissSelf();
}

void LQSendRedPacketViewController::dismissSelf()
{
    ui::TextInput::endEditing(*view(), true);
    // The completion runs after the dismissal and may find the controller gone, so it holds a weak
    // pointer; didDismiss is then skipped. It is also skipped when not set.
    const auto self = weakSelf();
    dismissViewController(true, [self] {
        if (auto strong = self.lock(); strong && strong->didDismiss)
            strong->didDismiss();
    });
}

void LQSendRedPacketViewController::onClickPasswordRedPacket()
{
    m_passwordRedPacketBtn->setSelected(true);
    m_normalRedPacketBtn->setSelected(false);
    m_contentScrollView->setContentOffset(QPointF(0, 0));
    m_titleIndicatorView->setX(0);
}

void LQSendRedPacketViewController::onClickNormalRedPacket()
{
    m_normalRedPacketBtn->setSelected(true);
    m_passwordRedPacketBtn->setSelected(false);
    m_contentScrollView->setContentOffset(QPointF(m_contentScrollView->bounds().width(), 0));
    // The same place scrollViewDidScroll gives for the second page: at a width of 375 both come to
    // 187.5.
    m_titleIndicatorView->setX(m_titleIndicatorScrollView->bounds().width() / 2);
}

void LQSendRedPacketViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    const qreal x = scrollView.contentOffset().x();
    const qreal width = scrollView.bounds().width();
    // Avoids dividing by zero when the pager has no size yet.
    if (width <= 0)
        return;
    // Progress across the pager's own width, whatever the screen.
    qreal p = x / width;
    // p runs from 0 on the first page to 1 on the second. Exactly 1 is kept as it is, since
    // wrapping it to 0 would show the first tab as current at the end of the swipe.
    if (p > 1)
        p -= 1;
    const QRectF strip = m_titleIndicatorScrollView->bounds();
    // The bar moves half as far as the pager, because a tab is half as wide as a page.
    m_titleIndicatorView->setFrame(QRectF(x / 2, 0, strip.width() / 2, strip.height()));
    m_passwordRedPacketBtn->setSelected(false);
    m_normalRedPacketBtn->setSelected(false);
    m_passwordRedPacketHighligtedLabel->setHidden(false);
    m_normalRedPacketHighlightedLabel->setHidden(false);
    // Cross-fades each tab between its plain button and its bold label. With a width of 375 and x
    // at 93.75, p is 0.25: the second tab's label is at 0.25 over its button at 0.75, and the
    // first tab has the reverse. Both buttons were deselected above so that they show grey beneath
    // the labels.
    m_normalRedPacketHighlightedLabel->setAlpha(p);
    m_normalRedPacketBtn->setAlpha(1 - p);
    m_passwordRedPacketHighligtedLabel->setAlpha(1 - p);
    m_passwordRedPacketBtn->setAlpha(p);
}

void LQSendRedPacketViewController::scrollViewDidEndDecelerating(ui::ScrollView &scrollView)
{
    // Ends the cross-fade: the labels go and the buttons become opaque again. Without the alpha
    // reset, the button of the page just reached would stay invisible, as its alpha ends at 0.
    m_passwordRedPacketHighligtedLabel->setHidden(true);
    m_normalRedPacketHighlightedLabel->setHidden(true);
    m_passwordRedPacketBtn->setAlpha(1);
    m_normalRedPacketBtn->setAlpha(1);
    const qreal x = scrollView.contentOffset().x();
    // A tab is selected when the pager rests exactly on a page; at an offset in between neither
    // button is selected.
    if (x == 0) {
        m_passwordRedPacketBtn->setSelected(true);
        m_normalRedPacketBtn->setSelected(false);
    } else if (x == scrollView.bounds().width()) {
        m_normalRedPacketBtn->setSelected(true);
        m_passwordRedPacketBtn->setSelected(false);
    }
}

void LQSendRedPacketViewController::showNoEnoughGold()
{
    // The alert's callback may run after this screen has gone, so it too holds a weak pointer and
    // does nothing in that case.
    const auto self = weakSelf();
    LQAlertView::showAlertWithTitle({}, QStringLiteral("耀币不足"), QStringLiteral("好的"),
        QStringList { QStringLiteral("赚取耀币"), QStringLiteral("橙钻兑换") }, [self](int index) {
            auto strong = self.lock();
            if (!strong)
                return;
            // 1 and 2 follow the order of the two titles in the list above, so reordering them
            // means changing these tests. Another index takes no action.
            if (index == 1) {
                LQRouter::openMissionHall();
            } else if (index == 2) {
                LQLog(QStringLiteral("--->兑换耀币"));
                // A plain address: the web screen adds uid and token, escaped,
                // for the service's own hosts only.
                auto page = std::make_shared<LQWebViewController>();
                page->setWebUrlString(LQServerUrls::web(QStringLiteral("withdraw/coin.html")));
                // Without a navigation controller there is no stack to push onto, so the page is
                // presented over this screen instead.
                if (ui::NavigationController *navigation = strong->navigationController())
                    navigation->pushViewController(page, true);
                else
                    strong->presentViewController(page, true);
            }
        });
}
