#pragma once

#include <QString>

namespace ui
{
class View;
}

// The progress overlay over the application's first window or over the
// page of the screen that owns a view, while a request runs. Overlays stack;
// a hide takes away every overlay on its target.
class LQLoadingView
{
public:
    static constexpr int kLabelFontSize = 16;

    static void showProgressViewWithMessage(const QString &message);
    static void dismissProgressView();
    static void showProgressViewWithContentMessage(const QString &message, ui::View *view);
    static void dismissProgressViewWithView(ui::View *view);

    // The page an overlay for this view goes on: the owning screen's root view.
    static ui::View *pageOf(ui::View *view);
};
