#pragma once

#include "WebImageTypes.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace ui
{

class Button;
class ImageCache;
class ImageView;
class View;

// Loads pictures into image views and buttons through the shared manager.
// The placeholder shows at once; a new load into the same place (the view, or
// a button's image or background for a state) cancels the pending one, so only
// the latest lands in a reused view. The picture is set before the completion
// runs, both on the main thread. Views must be owned by a shared_ptr.
class WebImageLoading
{
public:
    struct Request {
        QUrl url;
        Image placeholder;
        unsigned options = 0;
        // A copy made from the loaded picture on the "image_cut_queue"
        // (rounded, circular, blurred); shown and reported instead of it.
        std::function<Image(const Image &)> transform;
        // When set, the transformed copy is cached under this key: a copy
        // found there shows at once and nothing is loaded.
        QString transformedKey;
        WebImageCompletion completion;
    };
    using Setter = std::function<void(const Image &)>;

    static void setImage(ImageView &view, Request request);
    static void setImage(Button &button, unsigned state, Request request);
    static void setBackgroundImage(Button &button, unsigned state, Request request);
    // The general form: place names one picture slot of the view.
    static void load(View &view, const QString &place, Request request, Setter setter);
    static void cancel(View &view, const QString &place);
    // The view's pending loads (tests, diagnostics).
    static int pendingLoads(const View &view);

    static constexpr auto kCutQueue = "image_cut_queue";
};

} // namespace ui
