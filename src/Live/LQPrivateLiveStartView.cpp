/*
 * Builds the start sheet: a translucent card with title, introduction field, start button and
 * rules link, and a close button outside the card. The constructor styles the parts, then initView
 * adds the length limit, the delayed focus and the shadows. The sheet starts nothing itself: a tap
 * calls a block that the owner sets, and the introduction is read from the field. Frames are set
 * only in layoutSubviews.
 */
#include "LQPrivateLiveStartView.h"

#include "Button.h"
#include "Font.h"
#include "LQColor.h"
#include "LQLiveRulesLink.h"
#include "LQLiveSheetStyle.h"
#include "LQTextField.h"
#include "Label.h"

namespace
{
constexpr qreal kCardSidePt = 30;
constexpr qreal kCardHeightPt = 250;
constexpr qreal kInnerPt = 20;
constexpr qreal kStartHeightPt = 44;
using LQLiveSheetStyle::kCloseSize;
const QColor kPlaceholderColor(0xDD, 0xD7, 0xDA);
const QColor kRulesColor(0x21, 0x22, 0x23);
using LQLiveSheetStyle::kAccent;
// An alpha of 56 out of 255 is about 22 % opaque, so what lies behind stays visible.
const QColor kCardColor(255, 255, 255, 56);

// A box under the view's white text, dark enough over a white preview too.
void textShadow(ui::View &view)
{
    view.setShadow(Qt::black, LQColor::scrimUnder(Qt::white).alphaF(), 0.5, QPointF(0.2, 0.2));
}
} // namespace

LQPrivateLiveStartView::LQPrivateLiveStartView(const QRectF &frame)
    : ui::View(frame)
    , m_cardView(std::make_shared<ui::View>())
    , m_liveTitleLabel(std::make_shared<ui::Label>())
    , m_liveContentTextField(std::make_shared<LQTextField>())
    , m_protocolBtn(ui::Button::create())
    , m_startButton(ui::Button::create())
    , m_closeButton(ui::Button::create())
{
    m_cardView->setBackgroundColor(kCardColor);
    m_cardView->setCornerRadius(12);
    addSubview(m_cardView);
    m_liveTitleLabel->setFont(ui::Font::system(18, ui::Font::Weight::Medium));
    m_liveTitleLabel->setTextColor(Qt::white);
    m_liveTitleLabel->setTextAlignment(Qt::AlignCenter);
    // White letters straight on the card: the field's usual white box would hide them.
    m_liveContentTextField->setBorderStyle(ui::TextField::BorderStyle::None);
    m_liveContentTextField->setTextColor(Qt::white);
    m_liveContentTextField->setFont(ui::Font::system(16));
    m_liveContentTextField->setTextAlignment(Qt::AlignCenter);
    m_startButton->setTitle(QStringLiteral("开始直播"));
    m_startButton->setTitleColor(Qt::white);
    m_startButton->titleLabel()->setFont(ui::Font::system(17));
    m_startButton->setBackgroundColor(kAccent);
    // Half the height that layoutSubviews gives the button, 22 of 44, makes its ends half circles;
    // both use kStartHeightPt to stay in step.
    m_startButton->setCornerRadius(kStartHeightPt / 2);
    m_startButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { startPrivateLiveClick(); });
    m_closeButton->setTitle(QStringLiteral("✕"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->titleLabel()->setFont(ui::Font::system(22));
    // The block is looked up at the tap, so it can be set after construction; while unset, a tap
    // does nothing.
    m_closeButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (closeBlock)
            closeBlock();
    });
    m_protocolBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { LQLiveRulesLink::open(*this); });
    for (const auto &part : std::initializer_list<ui::View::Ptr> {
             m_liveTitleLabel, m_liveContentTextField, m_startButton, m_protocolBtn })
        m_cardView->addSubview(part);
    addSubview(m_closeButton);
    initView();
    m_liveContentTextField->setPlaceholder(
        QStringLiteral("#%1直播#来播点什么呢?").arg(QStringLiteral("耀耀")));
}

void LQPrivateLiveStartView::initView()
{
    m_liveContentTextField->setPlaceholderColor(kPlaceholderColor);
    m_liveContentTextField->setTextMaxLength(kIntroMaxLength);
    // The second counts from construction, not from the moment the sheet is shown.
    m_focusTimer = platform::RunLoop::main().after(
        kFocusDelayMs, [this] { m_liveContentTextField->becomeFirstResponder(); });
    textShadow(*m_liveContentTextField);
    textShadow(*m_liveTitleLabel);
    LQLiveRulesLink::styleButton(*m_protocolBtn, kRulesColor);
}

void LQPrivateLiveStartView::startPrivateLiveClick()
{
    // A composing input method's text belongs to the introduction.
    if (m_liveContentTextField->hasMarkedText())
        m_liveContentTextField->unmarkText();
    // Called last, since its receiver may read the field and would miss text still being composed.
    if (startPrivateLiveBlock)
        startPrivateLiveBlock();
}

void LQPrivateLiveStartView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_closeButton->setFrame(QRectF(QPointF(b.width() - kCloseSize.width() - 10, 24), kCloseSize));
    // Centred, then raised by 40. In bounds of 400 by 800 the card is 340 wide at y = 275 - 40 =
    // 235, and its parts are 300 wide. Their frames are in the card's coordinates, so they move
    // with it.
    const QRectF card(kCardSidePt, (b.height() - kCardHeightPt) / 2 - 40,
        b.width() - 2 * kCardSidePt, kCardHeightPt);
    m_cardView->setFrame(card);
    const qreal inner = card.width() - 2 * kInnerPt;
    m_liveTitleLabel->setFrame(QRectF(kInnerPt, 24, inner, 26));
    m_liveContentTextField->setFrame(QRectF(kInnerPt, 70, inner, 44));
    m_startButton->setFrame(QRectF(kInnerPt, 140, inner, kStartHeightPt));
    m_protocolBtn->setFrame(QRectF(kInnerPt, 196, inner, 20));
}
