/*
 * Gives each place of a view one pending load and lets only the latest land. load() cancels the
 * former load, tries the transformed copy in the cache, shows the placeholder, then records a new
 * generation and asks the manager. A result passes through the optional transform on a worker and
 * is dropped on its return if the generation has changed or the view is gone. The registry and the
 * counters have no lock, so they are touched on the main thread only.
 */
#include "WebImageLoading.h"

#include "Button.h"
#include "ImageCache.h"
#include "ImageView.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QHash>

#include <unordered_map>

namespace ui
{

namespace
{

constexpr size_t kPurgeEvery = 64;

// The operation stays null when the manager answered at once and only the transform is still
// running; the generation alone then guards the place.
struct PlaceState {
    quint64 generation = 0;
    std::shared_ptr<WebImageOperation> operation;
};

// The table's key is a bare address, so this weak pointer is what tells whether the view still
// lives.
struct ViewLoads {
    std::weak_ptr<View> view;
    QHash<QString, PlaceState> places;
};

// Pending loads by view; entries of views that are gone are dropped now and then.
std::unordered_map<const View *, ViewLoads> &registry()
{
    static std::unordered_map<const View *, ViewLoads> loads;
    return loads;
}

// Numbers are shared by all views and start at 1, so the 0 read for a missing place never matches
// a load.
quint64 nextGeneration()
{
    static quint64 generation = 0;
    return ++generation;
}

void purgeGoneViews()
{
    static size_t calls = 0;
    // Calls 1 to 63 return here and the 64th walks the table, which spreads the cost over many
    // loads.
    if (++calls % kPurgeEvery)
        return;
    auto &loads = registry();
    for (auto it = loads.begin(); it != loads.end();) {
        if (it->second.view.expired()) {
            for (PlaceState &place : it->second.places) {
                if (place.operation)
                    place.operation->cancel();
            }
            it = loads.erase(it);
        } else {
            ++it;
        }
    }
}

// The load of this generation is still the latest in its place of a live view.
bool isCurrent(const std::weak_ptr<View> &weak, const QString &place, quint64 generation)
{
    const auto view = weak.lock();
    if (!view)
        return false;
    const auto it = registry().find(view.get());
    return it != registry().end() && it->second.places.value(place).generation == generation;
}

// The generation is compared so that an older load cannot remove the entry of a newer one.
void forget(const View *view, const QString &place, quint64 generation)
{
    const auto it = registry().find(view);
    if (it != registry().end() && it->second.places.value(place).generation == generation)
        it->second.places.remove(place);
}

// State 1 gives "image:1" or "background:1", so both pictures of a button can load side by side.
QString stateKey(const char *kind, unsigned state)
{
    return QStringLiteral("%1:%2").arg(QLatin1String(kind)).arg(state);
}

} // namespace

void WebImageLoading::cancel(View &view, const QString &place)
{
    const auto it = registry().find(&view);
    if (it == registry().end())
        return;
    const PlaceState state = it->second.places.take(place);
    // A transform already queued is not stopped by this; its result finds the place empty and is
    // dropped.
    if (state.operation)
        state.operation->cancel();
}

int WebImageLoading::pendingLoads(const View &view)
{
    const auto it = registry().find(&view);
    return it == registry().end() ? 0 : int(it->second.places.size());
}

void WebImageLoading::load(View &view, const QString &place, Request request, Setter setter)
{
    purgeGoneViews();
    // Comes before the cache lookup: otherwise an older load could still land over the copy found
    // there.
    cancel(view, place);
    ImageCache &cache = WebImageManager::shared().imageCache();
    if (!request.transformedKey.isEmpty()) {
        ImageCacheType type = ImageCacheType::None;
        const Image copy = cache.imageFromCache(request.transformedKey, &type);
        if (!copy.isNull()) {
            setter(copy);
            if (request.completion)
                request.completion(copy, {}, type, request.url);
            return;
        }
    }
    setter(request.placeholder);

    // Empty for a view that no shared_ptr owns, and isCurrent() would then drop every result.
    const std::weak_ptr<View> weak = view.weak_from_this();
    const quint64 generation = nextGeneration();
    ViewLoads &loads = registry()[&view];
    loads.view = weak;
    // Recorded before the manager is asked, since a memory hit or a refusal calls back before
    // loadImage() returns.
    loads.places.insert(place, { generation, nullptr });

    auto land
        = [weak, place, generation, setter, completion = request.completion](
              const Image &image, const QString &error, ImageCacheType type, const QUrl &url) {
              if (!isCurrent(weak, place, generation))
                  return;
              // Forgotten before the setter and the completion run, so a new load started from the
              // completion keeps its own entry.
              forget(weak.lock().get(), place, generation);
              // On failure the setter is skipped and the placeholder stays.
              if (!image.isNull())
                  setter(image);
              if (completion)
                  completion(image, error, type, url);
          };
    auto loaded = [weak, place, generation, land, transform = request.transform,
                      transformedKey = request.transformedKey](const Image &image,
                      const QString &error, ImageCacheType type, const QUrl &url) {
        if (image.isNull() || !transform) {
            land(image, error, type, url);
            return;
        }
        if (!isCurrent(weak, place, generation))
            return;
        const std::shared_ptr<ImageCache> cache = WebImageManager::shared().imageCachePtr();
        WorkQueue::named(kCutQueue).run<Image>(
            [image, transform, cache, transformedKey] {
                Image copy = transform(image);
                // Stored even if the place has moved on meanwhile, so a later load with this key
                // can find the copy.
                if (!transformedKey.isEmpty())
                    cache->storeImage(copy, transformedKey);
                return copy;
            },
            [land, error, type, url](Image copy) { land(copy, error, type, url); });
    };
    auto operation = WebImageManager::shared().loadImage(request.url, request.options, loaded);
    // Only a running operation is worth keeping for cancel(). The entry is looked up again because
    // indexing a forgotten place would create it anew.
    if (!operation->isFinished()) {
        const auto it = registry().find(&view);
        if (it != registry().end() && it->second.places.value(place).generation == generation)
            it->second.places[place].operation = operation;
    }
}

void WebImageLoading::setImage(ImageView &view, Request request)
{
    // The setter's bare pointer does not own the view; load() calls it either directly, while the
    // caller's view exists, or after isCurrent() has found the view alive.
    ImageView *target = &view;
    load(view, QStringLiteral("image"), std::move(request),
        [target](const Image &image) { target->setImage(image); });
}

void WebImageLoading::setImage(Button &button, unsigned state, Request request)
{
    Button *target = &button;
    load(button, stateKey("image", state), std::move(request),
        [target, state](const Image &image) { target->setImage(image, state); });
}

void WebImageLoading::setBackgroundImage(Button &button, unsigned state, Request request)
{
    Button *target = &button;
    load(button, stateKey("background", state), std::move(request),
        [target, state](const Image &image) { target->setBackgroundImage(image, state); });
}

} // namespace ui
