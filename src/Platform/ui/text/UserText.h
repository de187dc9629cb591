#pragma once

#include <QString>

namespace ui
{

// What other users named themselves (nicknames, remarks), made fit to draw
// amid the client's own text: control characters and the bidirectional
// overrides, embeddings, isolates and marks are dropped (a name cannot turn
// itself or the text after it around: "\u202Eexe.gnp" stays as it reads),
// a character keeps at most kMaxMarks combining marks (stacked marks would
// climb out of the line), and a name with right-to-left letters or digits
// goes inside a first-strong isolate, so it reads right to left without
// pulling its neighbours along. Any other name, as nearly all are, comes
// back as it was stored.
class UserText
{
public:
    static constexpr int kMaxMarks = 3;

    static QString name(const QString &stored);
    // The same without the isolate: what is left of the text itself.
    static QString cleaned(const QString &stored);
};

} // namespace ui
