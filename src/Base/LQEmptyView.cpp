/*
 * Builds a picture and a centred line of text, then places both as one block in the middle of the
 * view whenever it is laid out.
 */
#include "LQEmptyView.h"

#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "LQColor.h"
#include "Label.h"

namespace
{
constexpr qreal kImageSide = 100;
constexpr qreal kGap = 12;
constexpr qreal kTextHeight = 20;
constexpr qreal kTextSize = 14;
const char *const kPlaceholderImage = "icon_vevozev_default";
const char *const kTextColor = "#999999";
} // namespace

LQEmptyView::LQEmptyView(const QRectF &frame)
    : ui::View(frame)
{
    auto image
        = std::make_shared<ui::ImageView>(ui::Image::named(QString::fromLatin1(kPlaceholderImage)));
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(kTextSize));
    label->setTextColor(LQColor::colorWithHex(QString::fromLatin1(kTextColor)));
    label->setTextAlignment(Qt::AlignCenter);
    // Plain pointers for later access; the views themselves are handed to addSubview, so they must
    // not be deleted through these.
    imageView = image.get();
    contentLabel = label.get();
    addSubview(image);
    addSubview(label);
}

void LQEmptyView::layoutSubviews()
{
    const QRectF b = bounds();
    // The block is 100 + 12 + 20 = 132 high. In a view 400 high it starts at 200 - 66 = 134, and
    // the text follows at 246.
    const qreal top = b.center().y() - (kImageSide + kGap + kTextHeight) / 2;
    imageView->setFrame(QRectF(b.center().x() - kImageSide / 2, top, kImageSide, kImageSide));
    contentLabel->setFrame(QRectF(b.left(), top + kImageSide + kGap, b.width(), kTextHeight));
}
