/*
 * Keeps a stack of recorders, linked through m_outer, whose top is the view layer's observer.
 */
#include "ViewChangeRecorder.h"

#include <algorithm>

namespace ui
{

namespace
{
ViewChangeRecorder *g_current = nullptr;
}

ViewChangeRecorder::ViewChangeRecorder(bool recording)
    : m_outer(g_current)
    , m_recording(recording)
{
    g_current = this;
    View::setLayerObserver(this);
}

// Hands observation back to the enclosing recorder, so recorders must be destroyed in reverse
// order of creation.
ViewChangeRecorder::~ViewChangeRecorder()
{
    g_current = m_outer;
    View::setLayerObserver(m_outer);
}

void ViewChangeRecorder::layerWillChange(View &view, const LayerState &before)
{
    if (!m_recording)
        return;
    const bool known = std::any_of(
        m_changes.begin(), m_changes.end(), [&](const Change &c) { return c.view == &view; });
    // Later changes to a known view are skipped, preserving its earliest state.
    if (!known)
        m_changes.push_back({ view.weak_from_this(), &view, before });
}

} // namespace ui
