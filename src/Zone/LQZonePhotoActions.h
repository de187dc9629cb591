#pragma once

#include "Image.h"

#include <QString>

#include <functional>
#include <memory>

// The actions of the photo browsers: "保存照片" writes the photo on show to
// the album (under a name of the album's own, never the photo's key) and,
// in the own space, "删除照片" deletes it on the server and from the cached
// record. Failures show as toasts; deleted runs after a successful delete.
class LQZonePhotoActions
{
public:
    static inline const QString kSaveFailed = QStringLiteral("保存图片失败");

    static void show(bool isMyzone, const QString &key, std::function<ui::Image()> shownImage,
        std::weak_ptr<const void> guard, std::function<void()> deleted);
    static void save(const ui::Image &image, std::weak_ptr<const void> guard);
    static void remove(
        const QString &key, std::weak_ptr<const void> guard, std::function<void()> deleted);
};
