/*
 * Lists what a user needs before broadcasting and offers the one action that comes next.
 * updateViewWithMic must run before the view is of use, since the constructor gives the open
 * button no title or tag and the prompt no text. It stores the next step as the open button's tag,
 * and a tap reads that tag back. Permission tags open the settings page; go-live and close are
 * passed to clickBlock.
 */
#include "LQVideoAuthorizationView.h"

#include "Application.h"
#include "Button.h"
#include "Font.h"
#include "LQColor.h"
#include "LQLiveSheetStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kRowWidthPt = 220;
constexpr qreal kRowHeightPt = 44;
constexpr qreal kRowGapPt = 14;
constexpr qreal kOpenHeightPt = 44;
using LQLiveSheetStyle::kCloseSize;
const QColor kMetTitle(0xFF, 0x66, 0x00);
const QColor kUnmetTitle(255, 255, 255, 200);
const QColor kUnmetBorder(255, 255, 255, 150);
using LQLiveSheetStyle::kAccent;

// A button used for its looks alone: with interaction off, the row shows a state and takes no
// taps.
std::shared_ptr<ui::Button> requirementRow(const QString &title)
{
    auto row = ui::Button::create();
    row->setTitle(title);
    row->setTitleColor(kUnmetTitle);
    row->titleLabel()->setFont(ui::Font::system(15));
    row->setBorderColor(kUnmetBorder);
    row->setBorderWidth(1);
    row->setCornerRadius(8);
    row->setUserInteractionEnabled(false);
    return row;
}

// isMet recognises a met row by the title colour and image set here, so the two functions must
// change together.
void markMet(ui::Button &row)
{
    row.setImage(ui::Image::named(QStringLiteral("video_acthor_succees")));
    row.setBackgroundImage(ui::Image::named(QStringLiteral("video_acthor_box_white")));
    row.setTitleColor(kMetTitle);
    row.setBorderWidth(0);
}
} // namespace

LQVideoAuthorizationView::LQVideoAuthorizationView(const QRectF &frame)
    : ui::View(frame)
    , m_titleLabel(std::make_shared<ui::Label>())
    , m_phoneButton(requirementRow(QStringLiteral("绑定手机")))
    , m_cameraButton(requirementRow(QStringLiteral("允许访问相机")))
    , m_micButton(requirementRow(QStringLiteral("允许访问麦克风")))
    , m_promptLabel(std::make_shared<ui::Label>())
    , m_openButton(ui::Button::create())
    , m_closeButton(ui::Button::create())
{
    setBackgroundColor(QColor(0, 0, 0, 150));
    m_titleLabel->setText(QStringLiteral("开启直播需要满足以下条件"));
    m_titleLabel->setFont(ui::Font::system(18, ui::Font::Weight::Medium));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_promptLabel->setFont(ui::Font::system(13));
    m_promptLabel->setTextColor(Qt::white);
    m_promptLabel->setTextAlignment(Qt::AlignCenter);
    m_openButton->setTitleColor(Qt::white);
    m_openButton->titleLabel()->setFont(ui::Font::system(17));
    m_openButton->setBackgroundColor(kAccent);
    m_openButton->setCornerRadius(kOpenHeightPt / 2);
    m_closeButton->setTag(Close);
    m_closeButton->setTitle(QStringLiteral("✕"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->titleLabel()->setFont(ui::Font::system(22));
    // The element type is spelled out because labels and buttons share no type that a plain braced
    // list could deduce.
    for (const auto &part : std::initializer_list<ui::View::Ptr> { m_titleLabel, m_phoneButton,
             m_cameraButton, m_micButton, m_promptLabel, m_openButton, m_closeButton })
        addSubview(part);
    // The tag is read at the moment of the tap, as updateViewWithMic changes the open button's tag
    // after this handler is attached.
    for (const auto &button : { m_openButton, m_closeButton })
        button->addTarget(
            ui::Control::TouchUpInside, [this](ui::Control &c) { onOpenButtonAction(c.tag()); });
}

void LQVideoAuthorizationView::updateViewWithMic(bool mic, bool camera, bool /*phone*/)
{
    // Starts from the all-met state; each missing permission below then overwrites title, tag and
    // prompt.
    m_openButton->setTitle(QStringLiteral("去直播"));
    m_openButton->setTag(GoLive);
    m_promptLabel->setText(QStringLiteral("你已经完全具体直播条件"));
    markMet(*m_phoneButton);
    if (camera) {
        markMet(*m_cameraButton);
    } else {
        m_openButton->setTitle(QStringLiteral("去打开"));
        m_openButton->setTag(OpenCamera);
        m_promptLabel->setText(QStringLiteral("你可能忘记打开访问相机权限了"));
    }
    // Checked after the camera, so the microphone wins when both are missing: the tag goes from 0
    // to 2 and ends at 1. With just the camera missing it stays 2.
    if (mic) {
        markMet(*m_micButton);
    } else {
        m_openButton->setTitle(QStringLiteral("去打开"));
        m_openButton->setTag(OpenMic);
        m_promptLabel->setText(QStringLiteral("你可能忘记打开访问麦克风权限了"));
    }
}

bool LQVideoAuthorizationView::isMet(const ui::Button &row)
{
    return row.titleColor() == kMetTitle && !row.image().isNull();
}

void LQVideoAuthorizationView::onOpenButtonAction(int tag)
{
    // The view handles these taps itself, so the owner gets no callback and has to call
    // updateViewWithMic again once the permissions may have changed.
    if (tag == OpenMic || tag == OpenCamera) {
        ui::Application::shared().openURL(ui::Application::settingsURL());
        return;
    }
    // Calling an empty std::function throws, so a view without a callback ignores the tap.
    if (clickBlock)
        clickBlock(tag);
}

void LQVideoAuthorizationView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_closeButton->setFrame(QRectF(QPointF(b.width() - kCloseSize.width() - 10, 24), kCloseSize));
    const qreal top = b.height() * 0.22;
    m_titleLabel->setFrame(QRectF(0, top, b.width(), 28));
    const qreal x = (b.width() - kRowWidthPt) / 2;
    // The loop leaves y one gap below the last row, and the prompt and button hang from there. At
    // height 600 the rows start at 188, 246 and 304, y ends at 362, the prompt sits at 372 and the
    // button at 406.
    qreal y = top + 56;
    for (const auto &row : { m_phoneButton, m_cameraButton, m_micButton }) {
        row->setFrame(QRectF(x, y, kRowWidthPt, kRowHeightPt));
        y += kRowHeightPt + kRowGapPt;
    }
    m_promptLabel->setFrame(QRectF(0, y + 10, b.width(), 20));
    m_openButton->setFrame(QRectF(x, y + 44, kRowWidthPt, kOpenHeightPt));
}
