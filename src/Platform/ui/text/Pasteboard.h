#pragma once

#include <QString>

namespace ui
{

// The system clipboard's text.
class Pasteboard
{
public:
    static Pasteboard &general();

    QString string() const;
    void setString(const QString &text);
    bool hasString() const { return !string().isEmpty(); }

private:
    Pasteboard() = default;
};

} // namespace ui
