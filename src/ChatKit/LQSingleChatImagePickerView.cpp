/*
 * Runs camera requests through one shared object that is also the delegate of the picker it opens.
 * Showing the camera stores the request's picker and callback; the picker then reports either a
 * photo or a cancel. A photo is turned upright and handed to the album, and the camera closes
 * without waiting for the save, so the callback runs from the album's answer.
 */
#include "LQSingleChatImagePickerView.h"

#include "Log.h"
#include "PhotoLibrary.h"

LQSingleChatImagePickerView &LQSingleChatImagePickerView::sharedInstance()
{
    // Not deleted anywhere here, so the delegate pointer handed to a picker stays valid for as
    // long as the app runs.
    static LQSingleChatImagePickerView *instance = new LQSingleChatImagePickerView;
    return *instance;
}

void LQSingleChatImagePickerView::showCamera(
    const std::shared_ptr<ui::ViewController> &controller, CompletionBlock completion)
{
    sharedInstance().show(controller, std::move(completion));
}

void LQSingleChatImagePickerView::show(
    const std::shared_ptr<ui::ViewController> &controller, CompletionBlock completion)
{
    // Without a screen or a callback the request is dropped and nothing is reported.
    if (!controller || !completion)
        return;
    m_imagePicker = std::make_shared<ui::ImagePickerController>();
    m_imagePicker->setSourceType(ui::ImagePickerController::Source::Camera);
    m_imagePicker->setAllowsEditing(false);
    m_imagePicker->setDelegate(this);
    m_controller = controller;
    m_handler = std::make_shared<CompletionBlock>(std::move(completion));
    controller->presentViewController(m_imagePicker, true);
}

void LQSingleChatImagePickerView::didFinishPicking(
    ui::ImagePickerController &picker, const ui::PickedImage &result)
{
    auto handler = m_handler; // this request's, whatever comes after it
    if (result.originalImage.isNull()) {
        if (handler && *handler)
            (*handler)(false, QString(), QImage());
        return; // the camera stays open for another try or a cancel
    }
    const QImage upright = ui::Image(result.originalImage, 1, result.orientation).uprightBitmap();
    QVariantMap metadata = result.mediaMetadata;
    // With the capture's own value kept, say 6, a viewer would turn the already upright pixels a
    // second time.
    metadata.insert("Orientation", 1); // the saved copy is upright
    platform::PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(upright, metadata,
        m_guard.token(), [handler, upright](const QString &assetURL, const QString &error) {
            if (!handler || !*handler)
                return;
            if (!error.isEmpty() || assetURL.isEmpty()) {
                LQLog(QStringLiteral("保存照片失败：%1").arg(error));
                (*handler)(false, QString(), QImage());
                return;
            }
            (*handler)(true, assetURL, upright);
        });
    close(picker);
}

void LQSingleChatImagePickerView::didCancel(ui::ImagePickerController &picker)
{
    close(picker);
}

void LQSingleChatImagePickerView::close(ui::ImagePickerController &picker)
{
    picker.setDelegate(nullptr);
    if (auto *presenting = picker.presentingViewController())
        presenting->dismissViewController(true);
    // A newer request may have put its own picker here, which must stay. This comes last because
    // dropping the reference can destroy the picker being closed.
    if (m_imagePicker.get() == &picker)
        m_imagePicker.reset();
}
