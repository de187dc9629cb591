/*
 * Runs the page that sends a friend request with a short message. viewDidLoad builds the text
 * view, counter and confirm button, and viewWillAppear puts that button into the navigation bar,
 * so it must exist by then. Text changes come back through textViewDidChange and redraw the
 * counter. Confirming sends the text to uid, which the owner has to set beforehand; success leaves
 * the page, while failure shows the message and stays.
 */
#include "LQAddFriendViewController.h"

#include "Font.h"
#include "LQAlertView.h"
#include "LQButton.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQTextView.h"
#include "LQYaoYouHttpRequest.h"
#include "Label.h"
#include "NavigationController.h"

namespace
{
constexpr qreal kAddMargin = 12;
constexpr qreal kTextTop = 12;
constexpr qreal kTextHeight = 120;
constexpr qreal kCounterHeight = 20;
constexpr qreal kConfirmWidth = 50;
constexpr qreal kConfirmHeight = 30;
constexpr qreal kAddFontSize = 15;
const QString kCountColor = QStringLiteral("#212223");
const QColor kCounterColor(0x89, 0x89, 0x89);
const QColor kFrameColor(0xe5, 0xe5, 0xe5);
} // namespace

LQAddFriendViewController::LQAddFriendViewController() = default;

LQAddFriendViewController::~LQAddFriendViewController()
{
    // Ends the tokens held by requests still running, so that their callbacks return before
    // touching this object.
    m_guard.end();
}

int LQAddFriendViewController::wordsForLength(qint64 length)
{
    // Two bytes make one word and an odd byte rounds up: 3 gives (3 + 1) / 2 = 2 and 32 gives 16,
    // while 33 would give 17 and is held at 16.
    return int(std::min<qint64>((length + 1) / 2, kMaxWords));
}

void LQAddFriendViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_messageTextView = std::make_shared<LQTextView>();
    m_messageTextView->setFont(ui::Font::system(kAddFontSize));
    m_messageTextView->setBorderWidth(0.5);
    m_messageTextView->setBorderColor(kFrameColor);
    m_wordNumberLabel = std::make_shared<ui::Label>();
    m_wordNumberLabel->setTextColor(kCounterColor);
    m_wordNumberLabel->setFont(ui::Font::system(13));
    m_wordNumberLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    view()->addSubview(m_messageTextView);
    view()->addSubview(m_wordNumberLabel);
    m_confirmButton = std::make_shared<LQButton>(QRectF(0, 0, kConfirmWidth, kConfirmHeight));
    m_confirmButton->setTitle(QStringLiteral("确定"));
    m_confirmButton->setTitleColor(Qt::white);
    m_confirmButton->titleLabel()->setFont(ui::Font::system(kAddFontSize, ui::Font::Weight::Light));
    m_confirmButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickConfirm(); });
    initUI();
}

void LQAddFriendViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    initNav();
}

void LQAddFriendViewController::initNav()
{
    enableNavigationBackWithPopFunction(BackPop, true);
    addRightNavigationButtonWithArray({ m_confirmButton });
    view()->setBackgroundColor(LQColor::colorWithHex(QStringLiteral("FFFFFF")));
    setTitle(QStringLiteral("填写验证信息"));
}

void LQAddFriendViewController::initUI()
{
    m_messageTextView->setLqdelegate(this);
    m_messageTextView->setPlaceholder(kPlaceholder);
    m_messageTextView->setTextMaxLength(kMaxLength);
    // No change has been reported yet, so the counter gets its first text here.
    showCount();
}

void LQAddFriendViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const qreal width = view()->bounds().width() - 2 * kAddMargin;
    m_messageTextView->setFrame(QRectF(kAddMargin, kTextTop, width, kTextHeight));
    m_wordNumberLabel->setFrame(
        QRectF(kAddMargin, kTextTop + kTextHeight + 4, width, kCounterHeight));
}

void LQAddFriendViewController::showCount()
{
    const int words = wordsForLength(m_messageTextView->textLength());
    const QString text = QStringLiteral("%1/%2").arg(words).arg(kMaxWords);
    ui::AttributedString counter(text, { .foregroundColor = kCounterColor });
    // Only the digits before the slash get the other colour: one character for 7/16, two for
    // 12/16. Two are enough because the count stops at kMaxWords, 16.
    counter.addAttributes(
        { .foregroundColor = LQColor::colorWithHex(kCountColor) }, 0, words < 10 ? 1 : 2);
    m_wordNumberLabel->setAttributedText(counter);
}

void LQAddFriendViewController::textViewDidChange(LQTextView &)
{
    showCount();
}

void LQAddFriendViewController::onClickConfirm()
{
    const QString typed = m_messageTextView->text();
    // With nothing typed, the placeholder shown in the field is sent as the reason.
    const QString reason = typed.isEmpty() ? kPlaceholder : typed;
    // One request at a time: the button waits for the answer.
    m_confirmButton->setUserInteractionEnabled(false);
    const auto alive = m_guard.token();
    LQYaoYouHttpRequest::applyFriendWithFriendId(
        uid, reason,
        [this, alive] {
            // The page may be gone when the answer comes, so the token is tested before any member
            // is used.
            if (!alive)
                return;
            m_confirmButton->setUserInteractionEnabled(true);
            LQDialogView::showDialog(kSentToast);
            m_messageTextView->resignFirstResponder();
            if (ui::NavigationController *nav = navigationController())
                nav->popViewController(true);
        },
        [this, alive](const QString &msg) {
            if (!alive)
                return;
            // The page stays open after a failure, and the button works again for another try.
            m_confirmButton->setUserInteractionEnabled(true);
            LQAlertView::showAlertWithTitle(QString(), msg, QStringLiteral("确定"), QVariant(), {});
        });
}
