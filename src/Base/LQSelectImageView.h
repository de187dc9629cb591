#pragma once

#include "ImagePickerController.h"

#include <QImage>

#include <functional>
#include <memory>

// Gets one picture for a screen: offers "拍照" or "从相册选择", checks the
// album permission, presents the picker over the screen, and hands the
// picture (the cropped one when editing) or a refusal to the callback.
class LQSelectImageView : private ui::ImagePickerControllerDelegate
{
public:
    using Block = std::function<void(bool success, const QImage &image)>;
    enum Source { PhotoAlbum = 0, Camera = 1 };

    static LQSelectImageView *shareView();

    static void showView(ui::ViewController *screen, Block block);
    static void showView(ui::ViewController *screen, bool isEditing, Block block);
    static void showPhotos(ui::ViewController *screen, Block block);
    static void showPhotos(ui::ViewController *screen, bool isEditing, Block block);
    static void showPhotos(
        ui::ViewController *screen, bool isEditing, bool isMultiSelect, Block block);
    static void showCamera(ui::ViewController *screen, bool isEditing, Block block);

    void startImagePickerWithController(
        ui::ViewController *screen, int type, bool isEditing, Block block);
    void startImagePickerWithType(int type);
    void actionSheetClickedButtonAtIndex(int index);

    // The picker while it is on show.
    ui::ImagePickerController *imagePicker() const { return m_imagePicker.get(); }

private:
    LQSelectImageView() = default;
    void store(ui::ViewController *screen, bool isEditing, Block block);
    void answer(bool success, const QImage &image);
    void closePicker(ui::ImagePickerController &picker);
    void didFinishPicking(
        ui::ImagePickerController &picker, const ui::PickedImage &result) override;
    void didCancel(ui::ImagePickerController &picker) override;

    std::shared_ptr<ui::ImagePickerController> m_imagePicker;
    std::weak_ptr<ui::ViewController> m_viewCtrl;
    bool m_isEditing = false;
    bool m_isMultiSelect = false;
    Block m_block;
};
