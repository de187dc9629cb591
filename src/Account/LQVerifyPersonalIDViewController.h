#pragma once

#include "ImagePickerController.h"
#include "LQBaseViewController.h"

#include <QImage>

class LQVerifyPersonalIDView;

// "实名认证": the identity form, the photo picks and the upload, then the
// success view. The legal name, the number and the photos live in memory
// only, never in a log line or a file.
class LQVerifyPersonalIDViewController : public LQBaseViewController,
                                         private ui::ImagePickerControllerDelegate
{
public:
    static constexpr qreal kPhotoQuality = 0.1;
    enum SheetItem { Camera = 0, Album = 1, Cancel = 2 };

    LQVerifyPersonalIDViewController();
    ~LQVerifyPersonalIDViewController() override;

    LQVerifyPersonalIDView *verifyView() const { return m_verifyView.get(); }
    ui::View *successView() const { return m_successView.get(); }
    const QImage &image1() const { return m_image1; }
    const QImage &image2() const { return m_image2; }
    int currentTag() const { return m_currentTag; }
    ui::ImagePickerController *imagePicker() const { return m_picker.get(); }

    void onClickPickingImageBtn(int tag);
    // Puts a picked photo at its place: 1 the front, 2 the back of the card.
    void setPickedPhoto(int tag, const QImage &photo);
    void submitVerifyWithRealName(const QString &realName, const QString &idNumber);
    void initVerifySuccessView();

protected:
    void viewDidLoad() override;

private:
    void initNav();
    void initVerifyView();
    void initSuccessView();
    void openPicker(int sheetIndex);
    void closePicker(ui::ImagePickerController &picker);
    void uploadFinished(bool success, const QString &msg, int code);
    void didFinishPicking(
        ui::ImagePickerController &picker, const ui::PickedImage &result) override;
    void didCancel(ui::ImagePickerController &picker) override;

    std::shared_ptr<LQVerifyPersonalIDView> m_verifyView;
    std::shared_ptr<ui::View> m_successView;
    std::shared_ptr<ui::ImagePickerController> m_picker;
    QImage m_image1;
    QImage m_image2;
    int m_currentTag = 0;
};
