/*
 * Turns per-state titles, colours and pictures into what a button shows. Content setters store a
 * value under a state mask and call updateContent(), which resolves the current state through
 * lookup() and fills the label and image view; a state change in Control arrives through
 * stateDidChange() and takes the same path. The inset setters only ask for a new layout.
 * layoutSubviews() places both subviews through contentLayout(), which measures the label as
 * updateContent() left it, so content must be refreshed before it is measured. The background has
 * no subview and is resolved again in draw().
 */
#include "Button.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <QPainter>

#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kTitleFontSize = 15;
constexpr qreal kSystemHighlightAlpha = 0.2;
constexpr qreal kDisabledImageAlpha = 0.4;
constexpr qreal kHighlightDarkening = 0.3;
const QColor kCustomTitleColor(Qt::white);
const QColor kSystemDisabledTitleColor(0x8E, 0x8E, 0x93);

// A copy with black laid over its opaque parts (a held custom button).
Image darkened(const Image &image)
{
    // QImage shares its pixels until written to, and painting detaches it, so the stored picture
    // is not changed.
    QImage bitmap = image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&bitmap);
    // SourceAtop keeps the picture's own alpha, so clear pixels stay clear. At 0.3 the black is
    // laid on with alpha int(76.5) = 76.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(bitmap.rect(), QColor(0, 0, 0, int(255 * kHighlightDarkening)));
    painter.end();
    // Scale, orientation, caps and rendering mode are carried over, so the copy takes the same
    // room and stretches the same way.
    return Image(bitmap, image.scale(), image.orientation())
        .resizableImage(image.capInsets())
        .withRenderingMode(image.renderingMode());
}

// Moves without resizing: insets of 10 left and 0 right shift by 5, and equal insets on opposite
// sides cancel out.
QRectF shifted(const QRectF &rect, const EdgeInsets &insets)
{
    return rect.translated((insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2);
}
} // namespace

Button::Button(const QRectF &frame, Type type)
    : Control(frame)
    , m_type(type)
    , m_titleLabel(std::make_shared<Label>())
    , m_imageView(std::make_shared<ImageView>())
{
    m_titleLabel->setFont(Font::system(kTitleFontSize));
    m_titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    m_imageView->setContentMode(ContentMode::Center);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    // Comes last because it writes to both subviews.
    updateContent();
}

std::shared_ptr<Button> Button::create(Type type, const QRectF &frame)
{
    return std::make_shared<Button>(frame, type);
}

template <class T>
T Button::lookup(std::optional<T> Content::*field, unsigned state, T fallback) const
{
    // Tries the exact mask, then the selected bit alone, then normal, separately for each field.
    // Highlighted and selected (5) looks under 5, 4 and 0; highlighted and disabled (3) looks
    // under 3 and 0, not under 1 or 2.
    for (const unsigned s : { state, state & Selected, unsigned(Normal) }) {
        const auto it = m_content.find(s);
        // An entry may exist for the sake of another field, so the optional is tested too. A
        // stored empty value counts as set and ends the search.
        if (it != m_content.end() && it->second.*field)
            return *(it->second.*field);
    }
    return fallback;
}

void Button::setTitle(const QString &title, unsigned state)
{
    contentFor(state).title = title;
    updateContent();
}

QString Button::title(unsigned state) const
{
    return lookup(&Content::title, state, QString());
}

void Button::setAttributedTitle(const AttributedString &title, unsigned state)
{
    contentFor(state).attributedTitle = title;
    updateContent();
}

void Button::setTitleColor(const QColor &color, unsigned state)
{
    contentFor(state).titleColor = color;
    updateContent();
}

QColor Button::titleColor(unsigned state) const
{
    QColor fallback = m_type == Type::System ? tintColor() : kCustomTitleColor;
    if (m_type == Type::System && (state & Disabled))
        fallback = kSystemDisabledTitleColor;
    // A disabled system button greys out unless a disabled colour was given.
    if (m_type == Type::System && (state & Disabled)) {
        // Only the exact mask counts here: a disabled and selected button (6) stays grey even if
        // selected alone (4) has a colour.
        const auto it = m_content.find(state);
        if (it == m_content.end() || !it->second.titleColor)
            return fallback;
    }
    return lookup(&Content::titleColor, state, fallback);
}

void Button::setImage(const Image &image, unsigned state)
{
    contentFor(state).image = image;
    updateContent();
}

Image Button::image(unsigned state) const
{
    return lookup(&Content::image, state, Image());
}

void Button::setBackgroundImage(const Image &image, unsigned state)
{
    contentFor(state).backgroundImage = image;
    updateContent();
}

Image Button::backgroundImage(unsigned state) const
{
    return lookup(&Content::backgroundImage, state, Image());
}

void Button::setContentEdgeInsets(const EdgeInsets &insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets &insets)
{
    m_titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets &insets)
{
    m_imageInsets = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsWhenHighlighted = adjusts;
    updateContent();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    updateContent();
}

void Button::stateDidChange()
{
    updateContent();
}

// Puts the current state's title and image into the subviews.
void Button::updateContent()
{
    const unsigned s = state();
    const auto attributed = lookup(&Content::attributedTitle, s, AttributedString());
    // A non-empty attributed title wins over a plain one, even when it comes from normal and the
    // plain title was set for this exact state.
    if (!attributed.isEmpty())
        m_titleLabel->setAttributedText(attributed);
    else
        m_titleLabel->setText(title(s));
    m_titleLabel->setTextColor(titleColor(s));
    m_titleLabel->setHidden(m_titleLabel->text().isEmpty());

    Image image = currentImage();
    // A picture given for this exact state is neither darkened nor dimmed; those effects are for
    // one borrowed by fallback.
    const bool ownImage = m_content.count(s) && m_content.at(s).image;
    if (m_type == Type::System && image.renderingMode() == Image::RenderingMode::Automatic)
        image = image.withRenderingMode(Image::RenderingMode::Template);
    if (m_type == Type::Custom && isHighlighted() && m_adjustsWhenHighlighted && !ownImage
        && !image.isNull())
        image = darkened(image);
    m_imageView->setImage(image);
    m_imageView->setHidden(image.isNull());

    qreal contentAlpha = 1.0;
    if (m_type == Type::System && isHighlighted())
        contentAlpha = kSystemHighlightAlpha;
    m_titleLabel->setAlpha(contentAlpha);
    // A disabled image gets alpha 0.4, or 0.2 * 0.4 = 0.08 on a system button that is also
    // highlighted. The title is not dimmed here.
    const bool dimDisabled = !isEnabled() && m_adjustsWhenDisabled && !ownImage;
    m_imageView->setAlpha(dimDisabled ? contentAlpha * kDisabledImageAlpha : contentAlpha);
    setNeedsLayout();
}

QRectF Button::contentRectForBounds(const QRectF &bounds) const
{
    return m_contentInsets.inset(bounds);
}

QSizeF Button::imageSize() const
{
    const Image image = currentImage();
    return image.isNull() ? QSizeF(0, 0) : image.size();
}

// Reads the label, not the stored titles, so it measures whichever title updateContent() chose. A
// negative maxWidth, from an image wider than the content, counts as 0.
QSizeF Button::titleSize(qreal maxWidth) const
{
    if (m_titleLabel->text().isEmpty())
        return QSizeF(0, 0);
    // A title of several lines wraps within the width it has (one line keeps
    // its natural width and is cut to it).
    const qreal width = std::max(0.0, maxWidth);
    const QSizeF fitted = m_titleLabel->sizeThatFits(QSizeF(width, 0));
    return QSizeF(std::min(fitted.width(), width), fitted.height());
}

void Button::contentLayout(const QRectF &c, QRectF *imageRect, QRectF *titleRect) const
{
    QSizeF is = imageSize();
    // A picture alone fills the content along a filled axis, drawn by the
    // image view's content mode (scale-to-fit and the like).
    if (!is.isEmpty() && m_titleLabel->text().isEmpty()) {
        if (contentHorizontalAlignment() == HorizontalAlignment::Fill)
            is.setWidth(c.width());
        if (contentVerticalAlignment() == VerticalAlignment::Fill)
            is.setHeight(c.height());
    }
    QSizeF ts = titleSize(c.width() - is.width());
    // In content 100 wide, an image of 20 and a title of 40 make a group of 60, which starts at 20
    // when centred, 0 at the left and 40 at the right. An image of 120 leaves the title no width
    // and starts at -10, overhanging both sides.
    const qreal group = is.width() + ts.width();
    qreal x = c.left() + (c.width() - group) / 2;
    switch (contentHorizontalAlignment()) {
    case HorizontalAlignment::Left:
        x = c.left();
        break;
    case HorizontalAlignment::Right:
        x = c.right() - group;
        break;
    case HorizontalAlignment::Fill:
        x = c.left();
        // The title takes all the width the image leaves, 80 in the example above.
        ts.setWidth(std::max(0.0, c.width() - is.width()));
        break;
    case HorizontalAlignment::Center:
        break;
    }
    const auto yFor = [&](qreal h) {
        switch (contentVerticalAlignment()) {
        case VerticalAlignment::Top:
            return c.top();
        case VerticalAlignment::Bottom:
            return c.bottom() - h;
        // Fill comes here as well as Center. A title stretched to the full height lands on the top
        // edge, while an image beside a title keeps its height and is centred.
        default:
            return c.top() + (c.height() - h) / 2;
        }
    };
    if (contentVerticalAlignment() == VerticalAlignment::Fill)
        ts.setHeight(c.height());
    *imageRect = shifted(QRectF(x, yFor(is.height()), is.width(), is.height()), m_imageInsets);
    *titleRect = shifted(
        QRectF(x + is.width(), yFor(ts.height()), ts.width(), ts.height()), m_titleInsets);
}

QRectF Button::titleRectForContentRect(const QRectF &contentRect) const
{
    QRectF image, title;
    contentLayout(contentRect, &image, &title);
    return title;
}

QRectF Button::imageRectForContentRect(const QRectF &contentRect) const
{
    QRectF image, title;
    contentLayout(contentRect, &image, &title);
    return image;
}

// The offered size is ignored. An image 20 wide and a title 50.4 wide give 71 without insets, and
// a larger background raises either side. Title and image insets only shift, so they add nothing.
QSizeF Button::sizeThatFits(const QSizeF &) const
{
    const QSizeF is = imageSize();
    const QSizeF ts = titleSize(1e9);
    QSizeF size(is.width() + ts.width() + m_contentInsets.horizontal(),
        std::max(is.height(), ts.height()) + m_contentInsets.vertical());
    const Image background = currentBackgroundImage();
    if (!background.isNull())
        size = size.expandedTo(background.size());
    return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}

void Button::layoutSubviews()
{
    const QRectF content = contentRectForBounds(bounds());
    // Both hooks are virtual and get the same content rectangle, so a subclass can move one part
    // and leave the other.
    m_imageView->setFrame(imageRectForContentRect(content));
    m_titleLabel->setFrame(titleRectForContentRect(content));
}

void Button::draw(QPainter &painter, const QRectF &rect)
{
    Image background = currentBackgroundImage();
    if (background.isNull())
        return;
    const bool ownBackground = m_content.count(state()) && m_content.at(state()).backgroundImage;
    if (m_type == Type::Custom && isHighlighted() && m_adjustsWhenHighlighted && !ownBackground)
        background = darkened(background);
    // The opacity is multiplied to keep any fade already on the painter, and restored so that it
    // does not reach later drawing.
    painter.save();
    if (!isEnabled() && m_adjustsWhenDisabled && !ownBackground)
        painter.setOpacity(painter.opacity() * kDisabledImageAlpha);
    background.draw(painter, backgroundRectForBounds(rect), tintColor());
    painter.restore();
}

} // namespace ui
