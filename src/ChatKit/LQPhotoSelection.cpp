/*
 * Fills in and packs the shared photo selection. A URL without a picture is read from the photo
 * library or dropped, and the whole selection can travel as a variant map and back.
 */
#include "LQPhotoSelection.h"

#include "PhotoLibrary.h"

void LQPhotoSelection::readMissingImages()
{
    for (auto it = selectedImages.begin(); it != selectedImages.end();) {
        if (imageDict.value(*it).isNull()) {
            const QImage image = platform::PhotoLibrary::shared().readImageNow(
                *it, platform::PhotoLibrary::ImageKind::Thumbnail);
            // An unreadable photo leaves both containers. erase already returns the following
            // element, so the loop must skip the increment below.
            if (image.isNull()) {
                imageDict.remove(*it);
                it = selectedImages.erase(it);
                continue;
            }
            imageDict.insert(*it, image);
        }
        ++it;
    }
}

QVariantMap LQPhotoSelection::notificationObject() const
{
    QVariantMap images;
    for (auto it = imageDict.begin(); it != imageDict.end(); ++it)
        images.insert(it.key(), it.value());
    return { { "selectedArr", selectedImages }, { "imageDict", images } };
}

// An object that is not a map, or lacks a key, gives an empty list or dictionary instead of an
// error.
LQPhotoSelection LQPhotoSelection::fromNotificationObject(const QVariant &object)
{
    const QVariantMap map = object.toMap();
    LQPhotoSelection selection;
    selection.selectedImages = map.value("selectedArr").toStringList();
    const QVariantMap images = map.value("imageDict").toMap();
    for (auto it = images.begin(); it != images.end(); ++it)
        selection.imageDict.insert(it.key(), it.value().value<QImage>());
    return selection;
}
