#pragma once

#include "Animation.h"
#include "KeyPath.h"

namespace ui
{

// An animation of one property, named by its key path.
class PropertyAnimation : public Animation
{
public:
    explicit PropertyAnimation(const QString &keyPath)
        : m_keyPath(keyPath)
    {
    }
    const KeyPath &keyPath() const { return m_keyPath; }

private:
    KeyPath m_keyPath;
};

} // namespace ui
