#pragma once

#include "TextAttributes.h"

#include <QString>

#include <vector>

namespace ui
{

// Text with attribute runs over UTF-16 ranges. The runs always cover the
// whole text, in order. A picture is one U+FFFC character whose run carries
// the attachment.
class AttributedString
{
public:
    struct Run {
        int start = 0;
        int length = 0;
        TextAttributes attributes;
    };
    static constexpr QChar kAttachmentCharacter = QChar(0xFFFC);

    AttributedString() = default;
    explicit AttributedString(const QString &text, const TextAttributes &attributes = {});
    static AttributedString attachment(const TextAttachment &attachment);

    const QString &string() const { return m_text; }
    int length() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const std::vector<Run> &runs() const { return m_runs; }
    TextAttributes attributesAt(int index) const;

    void append(const AttributedString &other);
    void append(const QString &text, const TextAttributes &attributes = {});
    // Merges the attributes into the range (clamped to the text).
    void addAttributes(const TextAttributes &attributes, int start, int length);
    // Replaces the range by other, which keeps its own attributes.
    void replace(int start, int length, const AttributedString &other);
    AttributedString mid(int start, int length = -1) const;

    bool operator==(const AttributedString &other) const;

private:
    void splitAt(int index);
    // Whether run, right after before, merges into it.
    static bool continues(const Run &before, const Run &run);
    void coalesce();
    std::vector<Run>::iterator runAt(int index);

    QString m_text;
    std::vector<Run> m_runs;
};

} // namespace ui
