#pragma once

#include <QString>

class QTextDocument;

namespace ui
{

// Pages are shown without forms running, but their fields are still drawn:
// every text field and button of the HTML becomes a picture of a box with its
// value (or greyed placeholder, or the button's title), added to the document
// as a resource and put in the field's place. Nothing can be typed into them.
class WebFormFields
{
public:
    // The HTML with its fields replaced; the pictures go into the document.
    static QString drawn(const QString &html, QTextDocument &document);
};

} // namespace ui
