/*
 * Shows a live invitation as a white view set 1.5 points inside a dark one, so the rim left
 * uncovered forms the border. The constructor fixes the width from the screen and creates the
 * views, with the labels still at x 0. Each call of setupCellWithSingleChatModel then fills in the
 * texts and face and mirrors the layout by side. The order there matters, because the title is
 * placed from the face's new frame and the subtitle from the title's.
 */
#include "LQChatLiveStreamCell.h"

#include "Font.h"
#include "LQChatStyle.h"
#include "LQImageViewWebImage.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"

#include <cmath>

namespace
{
constexpr qreal kMaxWidth = 280;
constexpr qreal kWidthShare = 280.0 / 375.0;
constexpr qreal kHeight = 80;
constexpr qreal kBorder = 1.5;
constexpr qreal kFaceInset = 10;
constexpr qreal kTitleY = 14;
constexpr qreal kTitleHeight = 15;
constexpr qreal kInnerRadius = 25;
constexpr qreal kOuterRadius = 25.75;
} // namespace

// A 320-point screen gives 238.93, rounded up to 239; 375 gives 280, and a 414-point screen would
// give 309 but is held at 280.
qreal LQChatLiveStreamCell::bubbleWidth(qreal screenWidth)
{
    return std::ceil(std::min(kMaxWidth, screenWidth * kWidthShare));
}

LQChatLiveStreamCell::LQChatLiveStreamCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_width = bubbleWidth(ui::Screen::main().bounds().width());
    m_border = std::make_shared<ui::View>(
        QRectF(LQChatStyle::kRowMargin, LQChatStyle::kRowMargin, m_width, kHeight));
    m_border->setBackgroundColor(LQChatStyle::kDarkText);
    m_border->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &) {
            if (delegate)
                delegate->cellClickPrivateLiveCell(*this);
        }));
    m_bg = std::make_shared<ui::View>(
        QRectF(kBorder, kBorder, m_width - 2 * kBorder, kHeight - 2 * kBorder));
    m_bg->setBackgroundColor(Qt::white);
    // The inner view is 80 - 3 = 77 high, so the face is a square of 77 - 20 = 57.
    const qreal face = m_bg->bounds().height() - 2 * kFaceInset;
    m_face = std::make_shared<ui::ImageView>(QRectF(kFaceInset, kFaceInset, face, face));
    m_face->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_face->setCornerRadius(10);
    m_face->setClipsToBounds(true);
    // At the full width of 280 this leaves 280 - 10 - 20 - 57 = 193 for the texts.
    const qreal textWidth = m_width - 10 - 20 - face;
    m_title = std::make_shared<ui::Label>(QRectF(0, kTitleY, textWidth, kTitleHeight));
    m_title->setFont(ui::Font::system(16));
    m_title->setAdjustsFontSizeToFitWidth(true);
    m_title->setMinimumScaleFactor(0.8);
    m_subtitle = std::make_shared<ui::Label>(QRectF(
        0, kTitleY + 3 + kTitleHeight, textWidth, m_bg->bounds().height() - 13 - kTitleHeight));
    m_subtitle->setFont(ui::Font::system(14));
    m_subtitle->setTextColor(Qt::lightGray);
    m_subtitle->setNumberOfLines(2);
    m_bg->addSubview(m_face);
    m_bg->addSubview(m_title);
    m_bg->addSubview(m_subtitle);
    m_border->addSubview(m_bg);
    contentView().addSubview(m_border);
}

void LQChatLiveStreamCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    // Removes the face of the message this reused cell showed before.
    m_face->setImage(ui::Image());
    m_title->setText(model ? model->title : QString());
    m_subtitle->setText(model ? model->content : QString());
    LQImageViewWebImage::setWebImageWithSubURLString(*m_face, model ? model->face : QString(),
        ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder), 0);
    QRectF sub = m_subtitle->frame();
    sub.setHeight(
        std::min(sub.height(), m_subtitle->sizeThatFits(QSizeF(sub.width(), 0)).height()));
    const qreal screen = ui::Screen::main().bounds().width();
    const QRectF face = m_face->frame();
    // On the left the face ends at 10 + 57 = 67 and the title starts at 72. On the right, at full
    // width, the face starts at 277 - 10 - 57 = 210, and the title runs from 10 to 203.
    if (side == 0) {
        m_border->setFrame(QRectF(
            QPointF(LQChatStyle::kRowMargin, LQChatStyle::kRowMargin), m_border->bounds().size()));
        m_face->setFrame(QRectF(QPointF(kFaceInset, face.y()), face.size()));
        m_title->setFrame(
            QRectF(QPointF(m_face->frame().right() + 5, kTitleY), m_title->bounds().size()));
    } else {
        // The right-hand position comes from the screen's width, not the cell's, so it counts on
        // rows as wide as the screen.
        m_border->setFrame(
            QRectF(QPointF(screen - m_width - LQChatStyle::kRowMargin, LQChatStyle::kRowMargin),
                m_border->bounds().size()));
        m_face->setFrame(QRectF(
            QPointF(m_bg->bounds().width() - kFaceInset - face.width(), face.y()), face.size()));
        m_title->setFrame(QRectF(QPointF(kFaceInset, kTitleY), m_title->bounds().size()));
    }
    // Lines the subtitle up with the title on either side, so it has to follow the title's
    // placement.
    sub.moveLeft(m_title->frame().x());
    m_subtitle->setFrame(sub);
    // The outline depends on side, so a reused cell needs both masks cut again for each message.
    m_bg->setMaskPath(chatBackgroundPath(m_bg->bounds(), kInnerRadius, side));
    m_border->setMaskPath(chatBackgroundPath(m_border->bounds(), kOuterRadius, side));
}
