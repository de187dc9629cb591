#pragma once

#include "Guard.h"
#include "ImagePickerController.h"

#include <QImage>

#include <functional>
#include <memory>

// The chat's camera: opens the camera over a screen, turns the photo taken
// upright, saves it into the album as a PNG with the capture's metadata and
// reports (success, the new asset URL, the upright image). A failed save
// reports failure (no URL); a cancel reports nothing. Each request keeps its
// own callback, so a save that ends after a newer request answers the
// request that made it.
class LQSingleChatImagePickerView : private ui::ImagePickerControllerDelegate
{
public:
    using CompletionBlock
        = std::function<void(bool success, const QString &assetURL, const QImage &image)>;

    static LQSingleChatImagePickerView &sharedInstance();
    static void showCamera(
        const std::shared_ptr<ui::ViewController> &controller, CompletionBlock completion);

    void show(const std::shared_ptr<ui::ViewController> &controller, CompletionBlock completion);
    // The camera screen of the current request, while it is open.
    ui::ImagePickerController *imagePicker() const { return m_imagePicker.get(); }

private:
    LQSingleChatImagePickerView() = default;
    void didFinishPicking(
        ui::ImagePickerController &picker, const ui::PickedImage &result) override;
    void didCancel(ui::ImagePickerController &picker) override;
    void close(ui::ImagePickerController &picker);

    std::shared_ptr<ui::ImagePickerController> m_imagePicker;
    std::weak_ptr<ui::ViewController> m_controller;
    std::shared_ptr<CompletionBlock> m_handler; // the current request's
    platform::Guard m_guard;
};
