/*
 * Builds the start sheet in the constructor, then lets initView put it into its opening state by
 * running the same handler a tap on a share button would run. That handler keeps m_selTag, the
 * three button pictures and the prompt in step, so the choice is changed nowhere else. Start and
 * close share a second handler, which passes the pressed tag, m_selTag and the typed title to
 * clickBlock. Layout runs from top to bottom, with the lower views placed from the frames of those
 * above them.
 */
#include "LQVideoStartView.h"

#include "Button.h"
#include "Font.h"
#include "LQColor.h"
#include "LQLiveRulesLink.h"
#include "LQLiveSheetStyle.h"
#include "LQTextField.h"
#include "Label.h"

namespace
{
constexpr qreal kStartSidePt = 30;
constexpr qreal kFieldTopFraction = 0.28;
constexpr qreal kFieldHeightPt = 44;
using LQLiveSheetStyle::kShareSidePt;
constexpr qreal kStartShareGapPt = 24;
constexpr qreal kStartWidthPt = 260;
constexpr qreal kStartHeightPt = 44;
constexpr QSizeF kStartCloseSize { 40, 40 };
// These tags name the share buttons everywhere: shareImage takes tag - 1 as its row, prompt
// switches on them, and layout places them from left to right in this order.
constexpr int kShareTags[] = { 1, 2, 3 };
const QColor kPlaceholderColor(0xDD, 0xD7, 0xDA);
using LQLiveSheetStyle::kAccent;

// Each text ends in "并" ("and"), so it reads on into the start button's title just below it:
// "将分享到QQ并" and then "开始直播". With no choice (0) the prompt is empty.
QString prompt(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("将分享到QQ并");
    case 2:
        return QStringLiteral("将分享到微信并");
    case 3:
        return QStringLiteral("将分享到朋友圈并");
    default:
        return QString();
    }
}

// The glyphs' own shade, never a box: a view's shadow on a clear label
// darkened a band across the screen behind the prompt.
const QColor kTextShade(0, 0, 0, 128);
constexpr QPointF kTextShadeOffset(0.5, 0.5);
} // namespace

LQVideoStartView::LQVideoStartView(const QRectF &frame)
    : ui::View(frame)
    , m_themeTextField(std::make_shared<LQTextField>())
    , m_shareView(std::make_shared<ui::View>())
    , m_promptLabel(std::make_shared<ui::Label>())
    , m_protocolBtn(ui::Button::create())
    , m_startButton(ui::Button::create())
    , m_closeButton(ui::Button::create())
{
    m_themeTextField->setPlaceholder(
        QStringLiteral("#%1直播#来播点什么呢?").arg(QStringLiteral("耀耀")));
    // White letters straight on the preview: the field's usual white box would hide them.
    m_themeTextField->setBorderStyle(ui::TextField::BorderStyle::None);
    m_themeTextField->setTextColor(Qt::white);
    m_themeTextField->setFont(ui::Font::system(17));
    m_themeTextField->setTextAlignment(Qt::AlignCenter);
    addSubview(m_themeTextField);
    addSubview(m_shareView);
    // The buttons go into m_shareView rather than the sheet itself, because shareButton looks them
    // up there by tag. All start with the unchosen picture; initView then chooses one.
    for (const int tag : kShareTags) {
        auto button = ui::Button::create();
        button->setTag(tag);
        button->setImage(ui::Image::named(shareImage(tag, false)));
        button->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &c) { onShareButtonClickAction(static_cast<ui::Button &>(c)); });
        m_shareView->addSubview(button);
    }
    m_promptLabel->setFont(ui::Font::system(13));
    m_promptLabel->setTextColor(Qt::white);
    m_promptLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(m_promptLabel);

    m_startButton->setTag(kStartTag);
    m_startButton->setTitleColor(Qt::white);
    m_startButton->titleLabel()->setFont(ui::Font::system(17));
    m_startButton->setBackgroundColor(kAccent);
    // Half the height gives the button fully round ends: 44 / 2 = 22.
    m_startButton->setCornerRadius(kStartHeightPt / 2);
    m_closeButton->setTag(kCloseTag);
    m_closeButton->setTitle(QStringLiteral("✕"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->titleLabel()->setFont(ui::Font::system(22));
    // One handler serves both buttons and tells them apart by tag alone, so the tags must be set
    // and stay distinct: 0 for start, -1 for close.
    for (const auto &button : { m_startButton, m_closeButton }) {
        button->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &c) { onStartButtonClickAction(c.tag()); });
        addSubview(button);
    }
    m_protocolBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { LQLiveRulesLink::open(*this); });
    addSubview(m_protocolBtn);
    // Comes last because initView uses the share buttons, the prompt, the start button and the
    // rules button, which must all exist by then.
    initView();
}

void LQVideoStartView::initView()
{
    // Plays a press on Moments. m_selTag is still 0 here, so the toggle turns 3 on, and the same
    // call gives the start button its title. If m_selTag already were 3, this would clear the
    // choice instead.
    onShareButtonClickAction(*shareButton(3));
    m_themeTextField->setPlaceholderColor(kPlaceholderColor);
    m_themeTextField->setTextMaxLength(kTitleMaxLength);
    // The keyboard is asked for one second after the sheet is built, not at once. The handle is
    // kept in a member, and the callback uses this.
    m_focusTimer = platform::RunLoop::main().after(
        kFocusDelayMs, [this] { m_themeTextField->becomeFirstResponder(); });
    // The field's shadow is a box under the typed text: dark enough for the
    // white letters over a white preview too.
    m_themeTextField->setShadow(
        Qt::black, LQColor::scrimUnder(Qt::white).alphaF(), 0.5, QPointF(0.2, 0.2));
    m_promptLabel->setShadow(kTextShade, kTextShadeOffset);
    LQLiveRulesLink::styleButton(*m_protocolBtn, kAccent);
}

// Gives null when the view found for the tag is not a button. The callers in this class
// dereference the result unchecked, so they pass only tags from kShareTags.
ui::Button *LQVideoStartView::shareButton(int tag) const
{
    return dynamic_cast<ui::Button *>(m_shareView->viewWithTag(tag));
}

QString LQVideoStartView::shareImage(int tag, bool chosen)
{
    // One row per tag, with the unchosen picture first and the chosen one second. Tag 2 chosen
    // reads names[1][1], "Share_Live_Wechat".
    static const char *const names[][2] = { { "Share_Live_Black_QQ", "Share_Live_QQ" },
        { "Share_Live_Black_Wechat", "Share_Live_Wechat" },
        { "Share_Live_Black_Circle", "Share_Live_Circle" } };
    // Keeps tag - 1 inside the three rows; any other tag gets an empty name.
    if (tag < 1 || tag > 3)
        return QString();
    return QString::fromLatin1(names[tag - 1][chosen ? 1 : 0]);
}

// Works as a set of radio buttons that can also be switched off. With 3 chosen, pressing 1 makes
// choice 1 and gives 2 and 3 their unchosen pictures. Pressing 1 again matches m_selTag, so
// nothing is chosen, choice stays 0 and the prompt goes empty.
void LQVideoStartView::onShareButtonClickAction(ui::Button &pressed)
{
    m_themeTextField->resignFirstResponder();
    m_startButton->setTitle(QStringLiteral("开始直播"));
    // Each button toggles; at most one is chosen.
    int choice = 0;
    for (const int tag : kShareTags) {
        // Compares with the choice from before this press, which is why m_selTag may be written
        // only after the loop.
        const bool chosen = pressed.tag() == tag && m_selTag != tag;
        if (chosen)
            choice = tag;
        shareButton(tag)->setImage(ui::Image::named(shareImage(tag, chosen)));
    }
    m_selTag = choice;
    m_promptLabel->setText(prompt(m_selTag));
}

// Reports close as well as start, so the owner receives the title and share choice in both cases
// and must look at the tag. The field gives up focus before its text is read.
void LQVideoStartView::onStartButtonClickAction(int tag)
{
    m_themeTextField->resignFirstResponder();
    if (clickBlock)
        clickBlock(tag, m_selTag, m_themeTextField->text());
}

void LQVideoStartView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_closeButton->setFrame(
        QRectF(QPointF(b.width() - kStartCloseSize.width() - 10, 24), kStartCloseSize));
    // The field's top follows the sheet's height, and the rows beneath hang from it at fixed gaps.
    // On a sheet 800 points high the field starts at 224 and the share row at 224 + 44 + 40 = 308.
    const qreal fieldTop = b.height() * kFieldTopFraction;
    m_themeTextField->setFrame(
        QRectF(kStartSidePt, fieldTop, b.width() - 2 * kStartSidePt, kFieldHeightPt));
    // Three buttons and the two gaps between them, so the row can be centred as a whole. The
    // button positions below are relative to m_shareView.
    const qreal shareWidth = 3 * kShareSidePt + 2 * kStartShareGapPt;
    m_shareView->setFrame(QRectF(
        (b.width() - shareWidth) / 2, fieldTop + kFieldHeightPt + 40, shareWidth, kShareSidePt));
    for (int i = 0; i < 3; ++i)
        shareButton(kShareTags[i])
            ->setFrame(
                QRectF(i * (kShareSidePt + kStartShareGapPt), 0, kShareSidePt, kShareSidePt));
    // As tall as its line, so no glyph of the prompt is cut.
    m_promptLabel->setFrame(QRectF(0, m_shareView->frame().bottom() + 30, b.width(),
        m_promptLabel->sizeThatFits(QSizeF(b.width(), 0)).height()));
    // Reads the prompt's frame, so it must follow the prompt's layout; the rules link in turn
    // reads this button's frame. At a width of 375 the left edge is (375 - 260) / 2 = 57.5.
    m_startButton->setFrame(QRectF((b.width() - kStartWidthPt) / 2,
        m_promptLabel->frame().bottom() + 8, kStartWidthPt, kStartHeightPt));
    m_protocolBtn->setFrame(QRectF(0, m_startButton->frame().bottom() + 12, b.width(), 20));
}
