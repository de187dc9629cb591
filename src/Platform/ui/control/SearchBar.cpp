/*
 * Wraps a TextField in a bar and turns the field's events into calls on the bar's own delegate.
 * The bar is the field's delegate for beginning, ending and return, while text changes arrive
 * through a separate subscription. Text, placeholder and field colour are not stored here but read
 * from and written to the field.
 */
#include "SearchBar.h"

#include "Font.h"
#include "SearchBarDelegate.h"
#include "TextField.h"

#include <QPainter>

namespace ui
{

namespace
{

const QColor kBarColor(0xC9, 0xC9, 0xCE);
const QColor kFieldColor(0xFF, 0xFF, 0xFF);
const QColor kIconColor(0x8E, 0x8E, 0x93);
constexpr qreal kFieldInsetX = 8;
constexpr qreal kFieldHeight = 28;
constexpr qreal kFieldRadius = 5;
constexpr qreal kFieldPointSize = 14;
constexpr qreal kIconBox = 26;

// The magnifier left of the search text.
class MagnifierView : public View
{
public:
    MagnifierView()
        : View(QRectF(0, 0, kIconBox, kFieldHeight))
    {
    }
    void draw(QPainter &painter, const QRectF &) override
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kIconColor, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The circle's centre is (12, 13), one point up and left of the box's middle, to leave
        // room for the handle.
        const QPointF c(kIconBox / 2 - 1, kFieldHeight / 2 - 1);
        painter.drawEllipse(c, 5, 5);
        // The circle's edge on the diagonal is 5 * 0.707, about 3.5 points from the centre each
        // way, so the handle starts just there.
        painter.drawLine(c + QPointF(3.6, 3.6), c + QPointF(7, 7));
        painter.restore();
    }
};

} // namespace

SearchBar::SearchBar(const QRectF &frame)
    : View(frame)
    , m_field(std::make_shared<TextField>())
{
    setBackgroundColor(kBarColor);
    m_field->setBackgroundColor(kFieldColor);
    m_field->setCornerRadius(kFieldRadius);
    m_field->setClipsToBounds(true);
    m_field->setFont(Font::system(kFieldPointSize));
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setKeyboardType(KeyboardType::WebSearch);
    m_field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    m_field->setLeftView(std::make_shared<MagnifierView>());
    m_field->setDelegate(this);
    // The handler reads m_delegate at each change, so a delegate set or cleared later is
    // respected.
    m_changed = m_field->onEditing(TextField::EditingEvent::Changed, [this](TextField &field) {
        if (m_delegate)
            m_delegate->searchBarTextDidChange(*this, field.text());
    });
    addSubview(m_field);
}

SearchBar::~SearchBar()
{
    // The field is shared and can outlive the bar, so its pointer back to the bar is cleared here.
    m_field->setDelegate(nullptr);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholder(placeholder);
}

QColor SearchBar::fieldColor() const
{
    return m_field->backgroundColor();
}

void SearchBar::setFieldColor(const QColor &color)
{
    m_field->setBackgroundColor(color);
}

void SearchBar::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // A bar of 320 x 44 puts the field at (8, 8) with a width of 304.
    m_field->setFrame(QRectF(kFieldInsetX, (size.height() - kFieldHeight) / 2,
        size.width() - 2 * kFieldInsetX, kFieldHeight));
}

QSizeF SearchBar::sizeThatFits(const QSizeF &size) const
{
    return QSizeF(size.width(), kHeight);
}

bool SearchBar::textFieldShouldBeginEditing(TextField &)
{
    // Without a delegate, editing may begin.
    return !m_delegate || m_delegate->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField &)
{
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField &)
{
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField &)
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(*this);
    return true;
}

} // namespace ui
