/*
 * Draws one row of a red bag's list of grabbers. The constructor makes the subviews and sets the
 * frames that do not depend on the row's width; layoutSubviews then moves the amount to the right
 * edge. setupCellWithNickname can run many times on one cell, so it first restores the plain look
 * and then adds the colour and badge of a level that the level table knows.
 */
#include "LQLiveActivityRedPacketCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQActivityBagView.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQLiveActivityServices.h"
#include "Label.h"
#include "ShapeLayer.h"
#include "UserText.h"

namespace
{

constexpr QRectF kCellFaceFrame { 8, 5, 35, 35 };
constexpr qreal kCellBadgeRatio = 0.375;
constexpr qreal kCellBadgeInsetRatio = 0.3;
constexpr qreal kCellGap = 5;
constexpr QSizeF kCellNicknameSize { 100, 20 };
constexpr QSizeF kCellAmountSize { 60, 20 };
constexpr qreal kCellAmountInset = 8;
constexpr qreal kCellDefaultHeight = 44;
constexpr int kCellFontPt = 12;

std::shared_ptr<ui::Label> cellLabel(Qt::Alignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(kCellFontPt));
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    return label;
}

bool isWhite(const QString &color)
{
    return color == QLatin1String("ffffff") || color == QLatin1String("FFFFFF");
}

} // namespace

LQLiveActivityRedPacketCell::LQLiveActivityRedPacketCell(
    Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_faceImageView(std::make_shared<ui::ImageView>(kCellFaceFrame))
    , m_borderLayer(std::make_shared<ui::ShapeLayer>(QRectF(QPointF(), kCellFaceFrame.size())))
    , m_levelImageView(std::make_shared<ui::ImageView>())
    , m_nicknameLabel(cellLabel(Qt::AlignLeft))
    , m_amountLabel(cellLabel(Qt::AlignRight))
{
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    // In the face view's own coordinates, starting at 0,0, because the mask and the border layer
    // inside that view share it.
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(), kCellFaceFrame.size()));
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setBackgroundColor(Qt::white);
    m_faceImageView->setMaskPath(circle);
    m_faceImageView->setUserInteractionEnabled(true);
    m_borderLayer->setPath(circle);
    m_borderLayer->setLineWidth(1);
    m_borderLayer->setFillColor({});
    m_borderLayer->setStrokeColor(Qt::transparent);
    m_borderLayer->setLineJoin(Qt::RoundJoin);
    m_faceImageView->addSubview(m_borderLayer);
    contentView().addSubview(m_faceImageView);

    // The badge side is 35 * 0.375 = 13.125. Its x is 43 - 35 * 0.3 = 32.5 and its y 40 - 13.125 =
    // 26.875, so it reaches 2.625 past the face's right edge and ends level with its bottom.
    const qreal side = kCellFaceFrame.width() * kCellBadgeRatio;
    m_levelImageView->setFrame(
        QRectF(kCellFaceFrame.right() - kCellFaceFrame.width() * kCellBadgeInsetRatio,
            kCellFaceFrame.bottom() - side, side, side));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_levelImageView->setUserInteractionEnabled(true);
    contentView().addSubview(m_levelImageView);

    // Starts 5 after the badge, at 45.625 + 5 = 50.625, centred in the default height: (44 - 20) /
    // 2 = 12.
    m_nicknameLabel->setFrame(QRectF(QPointF(m_levelImageView->frame().right() + kCellGap,
                                         (kCellDefaultHeight - kCellNicknameSize.height()) / 2),
        kCellNicknameSize));
    contentView().addSubview(m_nicknameLabel);

    // The x of 0 is provisional; layoutSubviews sets the real one once the row's width is known.
    m_amountLabel->setFrame(
        QRectF(QPointF(0, (kCellDefaultHeight - kCellAmountSize.height()) / 2), kCellAmountSize));
    m_amountLabel->setTextColor(QColor(0, 0, 0, int(0.9 * 255)));
    contentView().addSubview(m_amountLabel);
}

void LQLiveActivityRedPacketCell::setupCellWithNickname(
    const QString &nickname, const QString &faceURL, const QString &level, const QString &amount)
{
    const ui::Image head = ui::Image::named(kDefaultHead);
    m_faceImageView->setImage(head);
    // A reused cell still has the last grabber's badge and colours. They must go before the early
    // returns below, or a row without a level would keep them.
    m_levelImageView->setImage({});
    m_borderLayer->setStrokeColor(Qt::transparent);
    m_nicknameLabel->setTextColor(Qt::black);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImageView, faceURL, head);
    m_nicknameLabel->setText(ui::UserText::name(nickname));
    m_amountLabel->setText(LQActivityBagView::kAmountFormat.arg(amount));
    if (activityInteger(level) <= 0)
        return;
    const auto entry = LQLevelTable::entryForLevel(level);
    if (!entry)
        return;
    const QColor color = LQColor::colorWithHex(entry->color);
    m_borderLayer->setStrokeColor(color);
    // A white level colour goes to the border only; the name stays black.
    m_nicknameLabel->setTextColor(isWhite(entry->color) ? QColor(Qt::black) : color);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_levelImageView, entry->icon, {});
}

void LQLiveActivityRedPacketCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // In a row 300 wide the amount starts at 300 - 60 - 8 = 232.
    m_amountLabel->setX(width() - m_amountLabel->width() - kCellAmountInset);
}
