/*
 * Holds a broadcaster at the conduct rules until a countdown has run out. The constructor builds
 * the parts and ends with initView, so the count starts when the view is created, not when it is
 * shown. Each tick rewrites the agree button's title, and the end of the count enables it. Agree
 * and close both report their tag through clickBlock, and close works during the wait.
 */
#include "LQVideoProtocolView.h"

#include "Button.h"
#include "Font.h"
#include "LQLiveSheetStyle.h"
#include "LQTimeHelper.h"
#include "Label.h"
#include "Screen.h"
#include "TextView.h"

namespace
{
constexpr qreal kSidePt = 28;
constexpr qreal kTitleTopPt = 60;
constexpr qreal kAgreeHeightPt = 44;
constexpr qreal kRulesFontPt = 14;
constexpr qreal kRulesLineSpacingPt = 5;
using LQLiveSheetStyle::kCloseSize;
const QString kApp = QStringLiteral("耀耀");

// A shadow under the letters, not under the label's box.
void textShadow(ui::Label &label)
{
    label.setShadow(QColor(0, 0, 0, 128), QPointF(0.2, 0.2));
}

// A count of 3 is shown in brackets after the text; zero or less gives the bare title used once
// the wait is over.
QString agreeTitle(int count)
{
    return count > 0 ? QStringLiteral("同意并继续(%1)").arg(count) : QStringLiteral("同意并继续");
}
} // namespace

LQVideoProtocolView::LQVideoProtocolView(const QRectF &frame)
    : ui::View(frame)
    , m_titleLabel(std::make_shared<ui::Label>())
    , m_messgeLabel(std::make_shared<ui::Label>())
    , m_textView(std::make_shared<ui::TextView>())
    , m_agreeButton(ui::Button::create())
    , m_closeButton(ui::Button::create())
{
    setBackgroundColor(QColor(0, 0, 0, 90));
    m_titleLabel->setText(QStringLiteral("%1直播文明公约").arg(kApp));
    m_titleLabel->setFont(ui::Font::system(20, ui::Font::Weight::Medium));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_messgeLabel->setText(QStringLiteral("开播前请阅读并遵守以下规定"));
    m_messgeLabel->setFont(ui::Font::system(13));
    m_messgeLabel->setTextColor(QColor(255, 255, 255, 210));
    m_messgeLabel->setTextAlignment(Qt::AlignCenter);
    m_textView->setEditable(false);
    m_textView->setSelectable(false);
    m_textView->setBackgroundColor(Qt::transparent);
    m_agreeButton->setTag(kAgreeTag);
    m_agreeButton->setTitleColor(Qt::white);
    m_closeButton->setTag(kCloseTag);
    m_closeButton->setTitle(QStringLiteral("✕"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->titleLabel()->setFont(ui::Font::system(22));
    for (const auto &part : std::initializer_list<ui::View::Ptr> {
             m_titleLabel, m_messgeLabel, m_textView, m_agreeButton, m_closeButton })
        addSubview(part);
    for (const auto &button : { m_agreeButton, m_closeButton })
        button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &c) {
            if (clickBlock)
                clickBlock(c.tag());
        });
    // Comes last because it fills the text view and agree button made above. It also sets the text
    // height that layoutSubviews needs.
    initView();
}

QString LQVideoProtocolView::rulesText()
{
    return QStringLiteral(
        "1.禁止暴力和或自残行为\n2.坚决禁止裸露或者露骨言行\n3.禁止涉政，骚乱或者带有仇恨的言论\n"
        "4.禁止在屏幕前使用违禁物品（违禁药物，药物器具）或者吸烟，喝酒行为\n"
        "5.禁止未成年人直播（或未成年在法定监护人允许并监督下使用）\n6.禁止发布个人资料信息\n"
        "7.禁止针对应急部门或者热线进行恶作剧\n8.禁止诱导或者鼓动违反规章制度\n"
        "9.禁止在%1直播平台传播其他直播平台或相关内容")
        .arg(kApp);
}

void LQVideoProtocolView::initView()
{
    // Measured once from the screen and not from this view's bounds, so resizing the view leaves
    // it unchanged. On a short screen the margin decides, on a tall one the cap.
    m_textViewHeight = std::min(
        ui::Screen::main().bounds().height() - kTextViewScreenMarginPt, kTextViewMaxHeightPt);
    ui::TextAttributes rules;
    rules.font = ui::Font::system(kRulesFontPt, ui::Font::Weight::Light);
    rules.foregroundColor = QColor(Qt::white);
    rules.lineSpacing = kRulesLineSpacingPt;
    // Dereferences the optional font, so the assignment above must stay ahead of it.
    m_textView->setFont(*rules.font);
    m_textView->setTextColor(Qt::white);
    m_textView->setAttributedText(ui::AttributedString(rulesText(), rules));

    // Locked before the countdown starts, and titled with the full count so the button is not
    // blank until the first tick.
    m_agreeButton->setEnabled(false);
    m_agreeButton->setTitle(agreeTitle(kLockSeconds));
    m_agreeButton->setBackgroundImage(ui::Image::named(QStringLiteral("video_protocol_btn_gray")));
    // The shared countdown outlives this view: its callbacks hold it weakly.
    const auto alive = m_guard.token();
    // A raw pointer, usable while the view lives, which is what the token tells. A shared pointer
    // in the callbacks would keep the button alive after its view is gone.
    auto *agree = m_agreeButton.get();
    LQTimeHelper::startCountdownWithTime(
        kLockSeconds, true,
        [alive, agree](int count) {
            if (alive)
                agree->setTitle(agreeTitle(count));
        },
        [alive, agree] {
            // If the view was closed during the wait, agree no longer points to a button and must
            // not be touched.
            if (!alive)
                return;
            // Nothing else here enables the button, so agreeing depends on the countdown reaching
            // its end.
            agree->setEnabled(true);
            agree->setTitle(agreeTitle(0));
            agree->setBackgroundImage(
                ui::Image::named(QStringLiteral("video_protocol_btn_orange")));
        });
    textShadow(*m_titleLabel);
    textShadow(*m_messgeLabel);
}

void LQVideoProtocolView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_closeButton->setFrame(QRectF(QPointF(b.width() - kCloseSize.width() - 10, 24), kCloseSize));
    // From here each frame is placed from the bottom of the one before, so the order matters. The
    // title ends at 90, the message runs from 96 to 116 and the rules start at 130; the agree
    // button follows 20 below them.
    m_titleLabel->setFrame(QRectF(0, kTitleTopPt, b.width(), 30));
    m_messgeLabel->setFrame(QRectF(0, m_titleLabel->frame().bottom() + 6, b.width(), 20));
    m_textView->setFrame(QRectF(
        kSidePt, m_messgeLabel->frame().bottom() + 14, b.width() - 2 * kSidePt, m_textViewHeight));
    // Inset 20 more on each side than the rules: at width 375 the rules are 319 wide and the
    // button 279, starting at x 48.
    m_agreeButton->setFrame(QRectF(kSidePt + 20, m_textView->frame().bottom() + 20,
        b.width() - 2 * kSidePt - 40, kAgreeHeightPt));
}
