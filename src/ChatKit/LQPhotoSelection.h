#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// The photos chosen to send: asset URLs in marking order and the image to
// send under each URL. The photo panel, the album picker and the preview
// share one selection and edit it in place.
struct LQPhotoSelection {
    static constexpr int kMaxSelectNumber = 6;
    static inline const QString kDismissNotification = QStringLiteral("dismissFromFullImage");

    QStringList selectedImages;
    QHash<QString, QImage> imageDict;

    bool contains(const QString &assetURL) const { return selectedImages.contains(assetURL); }
    // A marked photo that has no image yet (marked before its thumbnail came)
    // gets its thumbnail read now, so no URL leaves without its image. A URL
    // the album no longer has is dropped.
    void readMissingImages();

    // The object of the "dismissFromFullImage" notification:
    // {"selectedArr": URLs, "imageDict": {URL: QImage}}.
    QVariantMap notificationObject() const;
    static LQPhotoSelection fromNotificationObject(const QVariant &object);
};

using LQPhotoSelectionPtr = std::shared_ptr<LQPhotoSelection>;
