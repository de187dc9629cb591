/*
 * Declares a bar that owns its search field and passes the field's events on to a
 * SearchBarDelegate. The private base keeps the field's callbacks out of the bar's public
 * interface.
 */
#pragma once

#include "ObserverList.h"
#include "TextFieldDelegate.h"
#include "View.h"

namespace ui
{

class SearchBarDelegate;
class TextField;

// A bar holding a rounded search field with a magnifier; its return key
// searches.
class SearchBar : public View, private TextFieldDelegate
{
public:
    static constexpr qreal kHeight = 44;

    explicit SearchBar(const QRectF &frame = {});
    ~SearchBar() override;

    // The bar does not own the delegate, which must stay alive until it is replaced or cleared
    // with nullptr.
    void setDelegate(SearchBarDelegate *delegate) { m_delegate = delegate; }
    TextField &searchField() const { return *m_field; }

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    QColor barTintColor() const { return backgroundColor(); }
    void setBarTintColor(const QColor &color) { setBackgroundColor(color); }
    QColor fieldColor() const;
    void setFieldColor(const QColor &color);

    void layoutSubviews() override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

private:
    bool textFieldShouldBeginEditing(TextField &) override;
    void textFieldDidBeginEditing(TextField &) override;
    void textFieldDidEndEditing(TextField &) override;
    bool textFieldShouldReturn(TextField &) override;

    SearchBarDelegate *m_delegate = nullptr;
    // Created in the constructor and not replaced later, so the methods use it unchecked.
    std::shared_ptr<TextField> m_field;
    // The text change subscription; its handler captures this bar.
    Subscription m_changed;
};

} // namespace ui
