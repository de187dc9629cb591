#pragma once

#include "View.h"

#include <QString>

namespace ui
{

// A view a collection hands out again by identifier: cells, headers and
// footers. prepareForReuse runs before it is handed out again.
class CollectionReusableView : public View
{
public:
    using View::View;
    const QString &reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    virtual void prepareForReuse() { setAlpha(1); }

private:
    QString m_reuseIdentifier;
};

} // namespace ui
