#pragma once

#include <QString>

namespace ui
{

// Lengths in GB 18030 bytes, the way the service limits names and messages:
// an ASCII character counts 1, a common Chinese character 2, anything
// outside the two-byte range (emoji) 4.
class Gb18030
{
public:
    // 0 for empty text or text the codec cannot encode.
    static qsizetype byteCount(const QString &text);
    // The longest prefix within maxBytes that ends on a character boundary
    // (never half of a surrogate pair); text itself when it already fits or
    // when maxBytes is 0 or less (no limit).
    static QString prefixWithin(const QString &text, qsizetype maxBytes);
};

} // namespace ui
