#pragma once

#include <QString>

#include <optional>

// A file key from a message (a picture or a voice key) as path text under a
// download route: "?", "#" and "%" escaped so that the key stays in the path.
// A key with a "." or ".." segment, or with a scheme, is refused.
namespace LQRelativeKey
{

std::optional<QString> safePathText(const QString &key);

} // namespace LQRelativeKey
