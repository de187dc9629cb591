/*
 * Builds a plain panel with a fixed title, a message and a close button. Its owner supplies the
 * message through setMessage and must attach its own action to closeBtn, as none is attached here.
 */
#include "LQVideoOfficialEndView.h"

#include "AttributedString.h"
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "LQColor.h"
#include "Label.h"

namespace
{
constexpr qreal kSideMargin = 36;
constexpr qreal kTitleTop = 0.3; // of the height
constexpr qreal kTitleHeight = 30;
constexpr qreal kTitleSize = 22;
constexpr qreal kTextSize = 15;
constexpr qreal kTextHeight = 120;
constexpr qreal kCloseSide = 36;
constexpr qreal kCloseInset = 14;
const char *const kBackground = "#1E1A2B";
const char *const kTextColor = "#DDDDDD";
const char *const kCloseImage = "Live_Close";
const QString kTitle = QStringLiteral("直播已结束");
} // namespace

LQVideoOfficialEndView::LQVideoOfficialEndView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(LQColor::colorWithHex(QString::fromLatin1(kBackground)));
    auto title = std::make_shared<ui::Label>();
    title->setText(kTitle);
    title->setFont(ui::Font::bold(kTitleSize));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignCenter);
    auto content = std::make_shared<ui::Label>();
    content->setFont(ui::Font::system(kTextSize));
    content->setTextColor(LQColor::colorWithHex(QString::fromLatin1(kTextColor)));
    content->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Zero lifts the line limit so a long message wraps; the frame set in layoutSubviews still
    // allows it just 120 points of height.
    content->setNumberOfLines(0);
    auto close = std::make_shared<ui::Button>();
    close->setImage(ui::Image::named(QString::fromLatin1(kCloseImage)));
    // These are borrowed pointers. The subview list shares ownership after the locals go, so
    // removing one of these views can leave its pointer dangling.
    titleLabel = title.get();
    contentLabel = content.get();
    closeBtn = close.get();
    addSubview(title);
    addSubview(content);
    addSubview(close);
}

void LQVideoOfficialEndView::setMessage(const QString &message)
{
    ui::TextAttributes attributes;
    attributes.lineSpacing = kLineSpacing;
    contentLabel->setAttributedText(ui::AttributedString(message, attributes));
}

void LQVideoOfficialEndView::layoutSubviews()
{
    const QRectF b = bounds();
    // In a 375 by 600 view the title starts at 180 and the message at 226, both 303 wide; the
    // close button sits at x 325, y 34.
    const qreal top = b.height() * kTitleTop;
    titleLabel->setFrame(QRectF(kSideMargin, top, b.width() - 2 * kSideMargin, kTitleHeight));
    contentLabel->setFrame(
        QRectF(kSideMargin, top + kTitleHeight + 16, b.width() - 2 * kSideMargin, kTextHeight));
    closeBtn->setFrame(
        QRectF(b.width() - kCloseSide - kCloseInset, kCloseInset + 20, kCloseSide, kCloseSide));
}
