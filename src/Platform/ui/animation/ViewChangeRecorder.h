#pragma once

#include "LayerState.h"
#include "View.h"

#include <memory>
#include <vector>

namespace ui
{

// While alive, notes the state each view had before its first model change
// (the from-values of an animation block). Recorders nest; the innermost
// one records. With recording off it swallows the changes.
class ViewChangeRecorder : public LayerObserver
{
public:
    struct Change {
        std::weak_ptr<View> owner;
        View *view = nullptr;
        LayerState before;
    };

    explicit ViewChangeRecorder(bool recording = true);
    ~ViewChangeRecorder() override;
    ViewChangeRecorder(const ViewChangeRecorder &) = delete;
    ViewChangeRecorder &operator=(const ViewChangeRecorder &) = delete;

    void layerWillChange(View &view, const LayerState &before) override;
    const std::vector<Change> &changes() const { return m_changes; }

private:
    std::vector<Change> m_changes;
    ViewChangeRecorder *m_outer = nullptr;
    bool m_recording = true;
};

} // namespace ui
