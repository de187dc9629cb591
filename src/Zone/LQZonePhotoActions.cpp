/*
 * Offers the photo actions as a sheet and carries out the chosen one through save or remove.
 * Callbacks hold the guard weakly and stay silent once its owner is gone.
 */
#include "LQZonePhotoActions.h"

#include "LQActionSheetView.h"
#include "LQDialogView.h"
#include "LQZoneCacheOperate.h"
#include "PhotoLibrary.h"

void LQZonePhotoActions::show(bool isMyzone, const QString &key,
    std::function<ui::Image()> shownImage, std::weak_ptr<const void> guard,
    std::function<void()> deleted)
{
    QStringList titles { QStringLiteral("保存照片") };
    if (isMyzone)
        titles << QStringLiteral("删除照片");
    // The picture is fetched through shownImage when the entry is tapped, not when the sheet
    // opens, so it is the photo on show at that moment.
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"), titles,
        [key, shownImage = std::move(shownImage), guard, deleted = std::move(deleted)](
            int index, const QString &title) {
            if (guard.expired())
                return;
            if (index == 0 && shownImage)
                save(shownImage(), guard);
            else if (index == 1 && title == QStringLiteral("删除照片"))
                remove(key, guard, deleted);
        });
}

void LQZonePhotoActions::save(const ui::Image &image, std::weak_ptr<const void> guard)
{
    // A photo that has not loaded has nothing to write and counts as a failed save.
    if (image.isNull()) {
        LQDialogView::showDialog(kSaveFailed);
        return;
    }
    platform::PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(
        image.bitmap(), {}, guard, [](const QString &, const QString &error) {
            // An empty error means success, which is not announced.
            if (!error.isEmpty())
                LQDialogView::showDialog(kSaveFailed);
        });
}

void LQZonePhotoActions::remove(
    const QString &key, std::weak_ptr<const void> guard, std::function<void()> deleted)
{
    LQZoneCacheOperate::deleteUserPhotosWithUrl(
        key,
        [guard, deleted = std::move(deleted)](const QString &) {
            // The server's delete stands even if the browser has closed; just the follow-up is
            // dropped.
            if (!guard.expired() && deleted)
                deleted();
        },
        [guard](const QString &msg) {
            if (!guard.expired())
                LQDialogView::showDialog(msg);
        });
}
