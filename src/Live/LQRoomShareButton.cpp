/*
 * Builds a square picture with a caption at the bottom, both passive, so that the control itself
 * takes the touch and passes its tag to the handler.
 */
#include "LQRoomShareButton.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

namespace
{
constexpr qreal kLabelHeightPt = 14;
constexpr qreal kLabelFontPt = 11;
} // namespace

LQRoomShareButton::LQRoomShareButton(
    const QRectF &frame, int tag, const QString &imageName, const QString &title)
    : ui::Control(frame)
    , m_shareImageView(std::make_shared<ui::ImageView>(ui::Image::named(imageName)))
    , m_shareLabel(std::make_shared<ui::Label>())
{
    setTag(tag);
    m_shareImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_shareImageView->setUserInteractionEnabled(false);
    m_shareLabel->setText(title);
    m_shareLabel->setFont(ui::Font::system(kLabelFontPt));
    m_shareLabel->setTextColor(Qt::white);
    m_shareLabel->setTextAlignment(Qt::AlignCenter);
    m_shareLabel->setUserInteractionEnabled(false);
    addSubview(m_shareImageView);
    addSubview(m_shareLabel);
    addTarget(TouchDown, [this](ui::Control &) {
        // this->tag() is the control's tag when touched; plain tag would name the constructor's
        // parameter, which the lambda does not capture.
        if (onCLickBtnHandler)
            onCLickBtnHandler(this->tag());
    });
}

void LQRoomShareButton::layoutSubviews()
{
    ui::Control::layoutSubviews();
    const QRectF b = bounds();
    m_shareImageView->setFrame(QRectF(0, 0, b.width(), b.width()));
    // Reaches 8 past each side, as a name can be wider than its picture: a 60 wide button has a 76
    // wide label.
    m_shareLabel->setFrame(QRectF(-8, b.height() - kLabelHeightPt, b.width() + 16, kLabelHeightPt));
}
