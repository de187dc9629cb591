/*
 * Declares a button that keeps its content as a sparse table from state mask to optional values
 * and derives what it shows from that table. Control supplies the mask and reports its changes,
 * private helpers resolve and measure the content, and virtual geometry hooks decide where it
 * goes. Title and image live in two subviews the button creates, while the background is painted
 * by the button itself.
 */
#pragma once

#include "AttributedString.h"
#include "Control.h"
#include "EdgeInsets.h"
#include "Image.h"

#include <map>
#include <optional>

namespace ui
{

// Forward declarations are enough, since std::shared_ptr can hold an incomplete type.
class ImageView;
class Label;

// A control with an image and a title side by side, over a background image
// (stretched by its caps), each chosen per state: normal, highlighted,
// selected, disabled (and their combinations), falling back to normal.
// A system button tints its title and template images and fades while held.
class Button : public Control
{
public:
    enum class Type { Custom, System };

    explicit Button(const QRectF &frame = {}, Type type = Type::Custom);
    // Takes its arguments in the opposite order to the constructor. Shared ownership lets
    // sendActionsForControlEvents() keep the button alive while actions run.
    static std::shared_ptr<Button> create(Type type = Type::Custom, const QRectF &frame = {});
    Type buttonType() const { return m_type; }

    void setTitle(const QString &title, unsigned state = Normal);
    QString title(unsigned state = Normal) const;
    void setAttributedTitle(const AttributedString &title, unsigned state = Normal);
    void setTitleColor(const QColor &color, unsigned state = Normal);
    QColor titleColor(unsigned state = Normal) const;
    void setImage(const Image &image, unsigned state = Normal);
    Image image(unsigned state = Normal) const;
    void setBackgroundImage(const Image &image, unsigned state = Normal);
    Image backgroundImage(unsigned state = Normal) const;

    // Gives the plain title only, even while the label shows an attributed one.
    QString currentTitle() const { return title(state()); }
    QColor currentTitleColor() const { return titleColor(state()); }
    // The stored picture, before updateContent() makes it a template or darkens it.
    Image currentImage() const { return image(state()); }
    Image currentBackgroundImage() const { return backgroundImage(state()); }

    // updateContent() rewrites the label's text, colour, alpha and hidden flag, so outside changes
    // to those last only until the next refresh. The font is set once and then left alone.
    Label *titleLabel() const { return m_titleLabel.get(); }
    ImageView *imageView() const { return m_imageView.get(); }

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets &insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets &insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets &insets);
    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    // Geometry hooks, as the platform names them.
    virtual QRectF backgroundRectForBounds(const QRectF &bounds) const { return bounds; }
    virtual QRectF contentRectForBounds(const QRectF &bounds) const;
    virtual QRectF titleRectForContentRect(const QRectF &contentRect) const;
    virtual QRectF imageRectForContentRect(const QRectF &contentRect) const;

    QSizeF sizeThatFits(const QSizeF &size) const override;
    void layoutSubviews() override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    void stateDidChange() override;

private:
    // The optionals tell "not set" from "set to empty": a null image stored for highlighted shows
    // no image then, instead of falling back to the normal one.
    struct Content {
        std::optional<QString> title;
        std::optional<AttributedString> attributedTitle;
        std::optional<QColor> titleColor;
        std::optional<Image> image;
        std::optional<Image> backgroundImage;
    };
    // Defined in Button.cpp, so only code there can instantiate it.
    template <class T> T lookup(std::optional<T> Content::*field, unsigned state, T fallback) const;
    // Adds an empty entry when the state has none, so it is for writers; lookup() uses find() and
    // leaves the map as it is.
    Content &contentFor(unsigned state) { return m_content[state]; }
    void updateContent();
    QSizeF titleSize(qreal maxWidth) const;
    QSizeF imageSize() const;
    // Places the image and title side by side in the content rectangle.
    void contentLayout(const QRectF &contentRect, QRectF *imageRect, QRectF *titleRect) const;

    Type m_type;
    std::map<unsigned, Content> m_content;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    // Shrinks the content rectangle and enlarges sizeThatFits(); the two insets below only shift
    // their own part.
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    // Acts on custom buttons only, while the disabled flag below acts on both types.
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
};

} // namespace ui
