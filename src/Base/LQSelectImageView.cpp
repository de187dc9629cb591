/*
 * Serves picture requests through a single shared object. The static entry points store the
 * screen, the editing flag and the callback there, either behind an action sheet or straight
 * before the picker opens; startImagePickerWithType then checks the permission and presents the
 * picker. The picker reports back through didFinishPicking or didCancel, which pass the outcome to
 * the stored callback. A new request overwrites the stored values of the one before.
 */
#include "LQSelectImageView.h"

#include "Application.h"
#include "LQActionSheetView.h"
#include "LQAlertView.h"

namespace
{
const QString kCancelTitle = QStringLiteral("取消");
const QString kCameraTitle = QStringLiteral("拍照");
const QString kAlbumTitle = QStringLiteral("从相册选择");
const QString kDeniedMessage = QStringLiteral("需要在设置里开启访问权限");
const QString kDeniedCancel = QStringLiteral("知道了");
const QString kDeniedSettings = QStringLiteral("设置");
// The alert reports its settings button as 1, while the action sheet counts its entries from 0.
constexpr int kSettingsButton = 1;
} // namespace

LQSelectImageView *LQSelectImageView::shareView()
{
    static LQSelectImageView instance;
    return &instance;
}

void LQSelectImageView::showView(ui::ViewController *screen, Block block)
{
    showView(screen, true, std::move(block));
}

void LQSelectImageView::showView(ui::ViewController *screen, bool isEditing, Block block)
{
    LQSelectImageView *self = shareView();
    self->store(screen, isEditing, std::move(block));
    LQActionSheetView::showAcionSheetWithCancelTitle(kCancelTitle,
        QVariantList { kCameraTitle, kAlbumTitle },
        [self](int index, const QString &) { self->actionSheetClickedButtonAtIndex(index); });
}

void LQSelectImageView::showPhotos(ui::ViewController *screen, Block block)
{
    showPhotos(screen, true, std::move(block));
}

void LQSelectImageView::showPhotos(ui::ViewController *screen, bool isEditing, Block block)
{
    shareView()->startImagePickerWithController(screen, PhotoAlbum, isEditing, std::move(block));
}

void LQSelectImageView::showPhotos(
    ui::ViewController *screen, bool isEditing, bool isMultiSelect, Block block)
{
    shareView()->m_isMultiSelect = isMultiSelect;
    showPhotos(screen, isEditing, std::move(block));
}

void LQSelectImageView::showCamera(ui::ViewController *screen, bool isEditing, Block block)
{
    shareView()->startImagePickerWithController(screen, Camera, isEditing, std::move(block));
}

void LQSelectImageView::store(ui::ViewController *screen, bool isEditing, Block block)
{
    // Held weakly, so a waiting request does not keep the screen alive; with a null or vanished
    // screen lock() fails later and no picker is shown.
    m_viewCtrl = screen ? screen->weak_from_this() : std::weak_ptr<ui::ViewController>();
    m_isEditing = isEditing;
    m_block = std::move(block);
}

void LQSelectImageView::startImagePickerWithController(
    ui::ViewController *screen, int type, bool isEditing, Block block)
{
    store(screen, isEditing, std::move(block));
    startImagePickerWithType(type);
}

void LQSelectImageView::actionSheetClickedButtonAtIndex(int index)
{
    if (index == 0)
        startImagePickerWithType(Camera);
    else if (index == 1)
        startImagePickerWithType(PhotoAlbum);
    else
        answer(false, {});
}

void LQSelectImageView::startImagePickerWithType(int type)
{
    using Authorization = ui::ImagePickerController::Authorization;
    const Authorization status = ui::ImagePickerController::authorizationStatus();
    if (status == Authorization::Restricted || status == Authorization::Denied) {
        LQAlertView::showAlertWithTitle(
            {}, kDeniedMessage, kDeniedCancel, QVariantList { kDeniedSettings }, [](int index) {
                if (index == kSettingsButton)
                    ui::Application::shared().openURL(ui::Application::settingsURL());
            });
        return;
    }
    auto screen = m_viewCtrl.lock();
    if (!screen)
        return;
    // A picker not yet let go is used again, so the editing flag and the source below are set on
    // every request.
    if (!m_imagePicker) {
        // Made per pick and let go once closed: process-wide objects hold no screens.
        m_imagePicker = std::make_shared<ui::ImagePickerController>();
        m_imagePicker->setDelegate(this);
    }
    m_imagePicker->setAllowsEditing(m_isEditing);
    m_imagePicker->setSourceType(type == Camera ? ui::ImagePickerController::Source::Camera
                                                : ui::ImagePickerController::Source::PhotoLibrary);
    screen->presentViewController(m_imagePicker, true);
}

void LQSelectImageView::didFinishPicking(
    ui::ImagePickerController &picker, const ui::PickedImage &result)
{
    // With multi-select the picker stays open, so this can run again and call the callback once
    // per picture until didCancel closes it.
    if (!m_isMultiSelect)
        closePicker(picker);
    // The edited picture wins; with both null the callback gets false and a null image.
    const QImage image = result.editedImage.isNull() ? result.originalImage : result.editedImage;
    answer(!image.isNull(), image);
}

void LQSelectImageView::didCancel(ui::ImagePickerController &picker)
{
    closePicker(picker);
    answer(false, {});
}

void LQSelectImageView::closePicker(ui::ImagePickerController &picker)
{
    // Released only in the completion, so that m_imagePicker still owns the picker while it is
    // being dismissed.
    picker.dismissViewController(true, [this] { m_imagePicker.reset(); });
}

void LQSelectImageView::answer(bool success, const QImage &image)
{
    // Called through a copy, because the callback may start a new request, and store would then
    // replace m_block while it is running. m_block stays set for further answers.
    if (auto block = m_block)
        block(success, image);
}
