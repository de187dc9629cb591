#pragma once

#include <QString>

// Percent-escapes a text (as UTF-8) for use inside a URL: everything but
// letters, digits and "-._~", so that reserved characters such as "&", "="
// and "/" cannot change the URL's structure.
class LQUrlEncode
{
public:
    static QString urlEncodedString(const QString &text);
};
