#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace ui
{

class Touch;
class View;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// One touch event: when it happened and every touch that is down.
struct Event {
    qint64 timestampMs = 0;
    TouchSet allTouches;

    TouchSet touchesForView(const View *view) const;
};

} // namespace ui
