#pragma once

#include "Image.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace ui
{

// Where a loaded picture came from; the numbers are what callers compare.
enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// Load options, a bit set.
namespace WebImageOption
{
constexpr unsigned RetryFailed = 1; // try an address even when it failed before
constexpr unsigned LowPriority = 2;
constexpr unsigned HighPriority = 256;
} // namespace WebImageOption

// Called on the main thread: the picture (null on failure), the error (empty
// on success), the cache that served it and the address.
using WebImageCompletion = std::function<void(
    const Image &image, const QString &error, ImageCacheType cacheType, const QUrl &url)>;

} // namespace ui
