/*
 * Shows a picture, a title and up to two lines of rich text whose links report through
 * clickedOnLinkBlock. The text height is worked out in getHeightWithModel for the row and again in
 * setDataWithModel for the label, and both must use the same fittedHeight call for the label to
 * fit its row. layoutSubviews then stacks the views down from the picture.
 */
#include "LQOfficialImageTableViewCell.h"

#include "ImageView.h"
#include "LQOfficialSingleLineTableViewCell.h"
#include "Label.h"
#include "RichTextLabel.h"
#include "WebImageLoading.h"

#include <cmath>

namespace
{
constexpr qreal kPictureY = 12;
constexpr qreal kTitleGap = 6;
constexpr qreal kTitleHeight = 22;
constexpr qreal kContentGap = 30;
constexpr qreal kFixed = 56;
} // namespace

LQOfficialImageTableViewCell::LQOfficialImageTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_imgImageView = std::make_shared<ui::ImageView>();
    m_imgImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture of other proportions overflow its frame; without clipping it
    // could cover the title.
    m_imgImageView->setClipsToBounds(true);
    contentView().addSubview(m_imgImageView);
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_contentAttrLabel = LQOfficialSingleLineTableViewCell::makeContentLabel(kContentLines);
    m_contentAttrLabel->onLinkTapped = [this](const QVariant &link) {
        if (clickedOnLinkBlock)
            clickedOnLinkBlock(link.toString());
    };
    contentView().addSubview(m_contentAttrLabel);
}

qreal LQOfficialImageTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    const qreal text
        = LQOfficialSingleLineTableViewCell::fittedHeight(model.content, kContentLines);
    // On a 375-wide screen with text 40 high: 0.6 x 327 + 56 + 40 = 292.2, rounded up to 293. In
    // the layout 12 + 30 = 42 of the 56 lie above the content, leaving 14 beneath it.
    return std::ceil(kPictureRatio * LQOfficialCard::textWidth() + kFixed + text);
}

void LQOfficialImageTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    ui::WebImageLoading::Request picture;
    picture.url = QUrl(model.img);
    picture.placeholder = ui::Image::named(kPlaceholder);
    ui::WebImageLoading::setImage(*m_imgImageView, std::move(picture));
    m_titleLabel->setText(model.title);
    m_contentAttrLabel->setContentAttributedText(LQOfficialCard::spacedText(model.content,
        m_contentAttrLabel->font(), Qt::black, LQOfficialSingleLineTableViewCell::kLineSpacing));
    // Stored because layoutSubviews has no model to measure from; until the first message it is 0.
    m_contentAttrHeight
        = LQOfficialSingleLineTableViewCell::fittedHeight(model.content, kContentLines);
    setNeedsLayout();
}

void LQOfficialImageTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    const qreal picture = kPictureRatio * width;
    m_imgImageView->setFrame(QRectF(x, kPictureY, width, picture));
    m_titleLabel->setFrame(QRectF(x, kPictureY + picture + kTitleGap, width, kTitleHeight));
    m_contentAttrLabel->setFrame(
        QRectF(x, kPictureY + picture + kContentGap, width, m_contentAttrHeight));
}
