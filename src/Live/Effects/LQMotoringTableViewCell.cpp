/*
 * Shows one vehicle as a picture, two lines of text and a state mark at the right edge. The
 * constructor builds the views once with both marks hidden, layoutSubviews places them from the
 * content view's size, and setModel fills them in. The tick and the spinner share one square, so
 * setModel shows at most one of them.
 */
#include "LQMotoringTableViewCell.h"

#include "Font.h"
#include "LQImageViewWebImage.h"

namespace
{
constexpr qreal kInsetPt = 15;
constexpr qreal kPictureWidthPt = 112;
constexpr qreal kPictureHeightPt = 70;
constexpr qreal kTextGapPt = 12;
constexpr qreal kNameFontPt = 16;
constexpr qreal kDescriptionFontPt = 13;
constexpr qreal kMarkSidePt = 24;
constexpr qreal kSpinnerSidePt = 24;
const QColor kNameColour(0x21, 0x22, 0x23);
const QColor kDescriptionColour(0x88, 0x88, 0x88);
const QColor kSpinnerColour(0x88, 0x88, 0x88);
const char *const kCurrentMark = "live_motors_selected";
} // namespace

LQMotoringTableViewCell::LQMotoringTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_motoringImageView(std::make_shared<ui::ImageView>())
    , m_motoringNameLabel(std::make_shared<ui::Label>())
    , m_motoringDescriptionLabel(std::make_shared<ui::Label>())
    , m_selectedImageView(
          std::make_shared<ui::ImageView>(ui::Image::named(QString::fromLatin1(kCurrentMark))))
    , m_loadingView(std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray))
{
    setSelectionStyle(SelectionStyle::None);
    m_motoringImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_motoringNameLabel->setFont(ui::Font::system(kNameFontPt));
    m_motoringNameLabel->setTextColor(kNameColour);
    m_motoringDescriptionLabel->setFont(ui::Font::system(kDescriptionFontPt));
    m_motoringDescriptionLabel->setTextColor(kDescriptionColour);
    m_loadingView->setColor(kSpinnerColour);
    // The list names the base pointer type because its elements have three different view types.
    for (const auto &view : std::initializer_list<ui::View::Ptr> { m_motoringImageView,
             m_motoringNameLabel, m_motoringDescriptionLabel, m_selectedImageView, m_loadingView })
        contentView().addSubview(view);
    m_selectedImageView->setHidden(true);
    m_loadingView->setHidden(true);
}

void LQMotoringTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF r = contentView().bounds();
    m_motoringImageView->setFrame(
        QRectF(kInsetPt, (r.height() - kPictureHeightPt) / 2, kPictureWidthPt, kPictureHeightPt));
    // QRectF::right() is exactly x plus width, so the text starts at 15 + 112 + 12 = 139.
    const qreal textX = m_motoringImageView->frame().right() + kTextGapPt;
    // Room for the mark is kept free even while it is hidden, so the text does not shift with the
    // state. A content width of 375 leaves 375 - 139 - 15 - 24 - 12 = 185.
    const qreal textWidth = r.width() - textX - kInsetPt - kMarkSidePt - kTextGapPt;
    // The two lines sit around the middle: at a height of 100 the name covers 26 to 48 and the
    // description 52 to 72.
    m_motoringNameLabel->setFrame(QRectF(textX, r.height() / 2 - 24, textWidth, 22));
    m_motoringDescriptionLabel->setFrame(QRectF(textX, r.height() / 2 + 2, textWidth, 20));
    m_selectedImageView->setFrame(QRectF(r.width() - kInsetPt - kMarkSidePt,
        (r.height() - kMarkSidePt) / 2, kMarkSidePt, kMarkSidePt));
    m_loadingView->setFrame(QRectF(r.width() - kInsetPt - kSpinnerSidePt,
        (r.height() - kSpinnerSidePt) / 2, kSpinnerSidePt, kSpinnerSidePt));
}

void LQMotoringTableViewCell::setModel(const std::shared_ptr<LQZoneMotoringModel> &model)
{
    // A null model is stored, but the views keep what they showed before.
    m_model = model;
    if (!model)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_motoringImageView, model->resource, ui::Image());
    m_motoringNameLabel->setText(model->mname);
    // The three-argument arg() fills all places in one pass, so a percent sign inside a value is
    // not taken for a place marker.
    m_motoringDescriptionLabel->setText(
        QStringLiteral("%1%2 %3").arg(model->price, model->currency, model->gettype));
    // Both marks are reset first, because the cell may still show the state of an earlier model.
    m_selectedImageView->setHidden(true);
    m_loadingView->setHidden(true);
    m_loadingView->stopAnimating();
    // Status 1 shows the mark and 0 shows nothing; any other value, an empty one included, shows
    // the spinner.
    if (model->status == QLatin1String("1")) {
        m_selectedImageView->setHidden(false);
    } else if (model->status != QLatin1String("0")) {
        m_loadingView->setHidden(false);
        m_loadingView->startAnimating();
    }
}
