/*
 * Shows the identity form over a hidden success page, collects the two card photos and uploads
 * them with name and number. A tap on a slot stores its tag, then leads through the action sheet
 * to the picker, whose picture is kept here for the upload and shown in the form. The form
 * validates before it submits, so the upload step relies on both photos being set. When the upload
 * ends, the form either gives way to the success page or is unlocked for another try.
 */
#include "LQVerifyPersonalIDViewController.h"

#include "Button.h"
#include "Font.h"
#include "LQActionSheetView.h"
#include "LQDialogView.h"
#include "LQImageCompress.h"
#include "LQLoadingView.h"
#include "LQSettingHttpRequest.h"
#include "LQVerifyPersonalIDView.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"

namespace
{
constexpr qreal kSuccessTitleTop = 80;
constexpr qreal kSuccessLineHeight = 30;
constexpr qreal kSuccessTitleFontSize = 20;
constexpr qreal kSuccessTextFontSize = 14;
const QColor kSuccessTitleColor(0x33, 0x33, 0x33);
const QColor kSuccessTextColor(0x89, 0x89, 0x89);

std::shared_ptr<ui::Label> centredLine(
    const QString &text, qreal y, qreal width, qreal fontSize, const QColor &color)
{
    auto label = std::make_shared<ui::Label>(QRectF(0, y, width, kSuccessLineHeight));
    label->setText(text);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}
} // namespace

LQVerifyPersonalIDViewController::LQVerifyPersonalIDViewController() = default;

// The picker may outlive this screen, for instance while it is still being dismissed, so it must
// lose its pointer to the delegate.
LQVerifyPersonalIDViewController::~LQVerifyPersonalIDViewController()
{
    if (m_picker)
        m_picker->setDelegate(nullptr);
}

// The views are built here and not in the constructor, because weak_from_this() gives a usable
// pointer only once a shared_ptr owns the screen. The form is added last and so lies above the
// success page.
void LQVerifyPersonalIDViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNav();
    initSuccessView();
    initVerifyView();
}

void LQVerifyPersonalIDViewController::initNav()
{
    setTitle(QStringLiteral("实名认证"));
    enableNavigationBackWithPopFunction(BackPop, true);
}

void LQVerifyPersonalIDViewController::initSuccessView()
{
    const QRectF screen(QPointF(), ui::Screen::main().bounds().size());
    const qreal width = screen.width();
    m_successView = std::make_shared<ui::View>(screen);
    m_successView->addSubview(centredLine(QStringLiteral("✓ 认证信息已提交"), kSuccessTitleTop,
        width, kSuccessTitleFontSize, kSuccessTitleColor));
    // The title fills y 80 to 110 and this line starts at 80 + 30 * 1.5 = 125, which leaves a gap
    // of half a line.
    m_successView->addSubview(centredLine(QStringLiteral("我们会尽快完成审核，审核通过后即可开播"),
        kSuccessTitleTop + kSuccessLineHeight * 1.5, width, kSuccessTextFontSize,
        kSuccessTextColor));
    m_successView->setHidden(true);
    view()->addSubview(m_successView);
}

void LQVerifyPersonalIDViewController::initVerifyView()
{
    m_verifyView = std::make_shared<LQVerifyPersonalIDView>(
        QRectF(QPointF(), ui::Screen::main().bounds().size()));
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The screen owns the form and the form owns its handlers, so they hold the screen weakly to
    // avoid a cycle. The cast is sound because the pointer was made from this very object.
    auto self = [weak] {
        return std::static_pointer_cast<LQVerifyPersonalIDViewController>(weak.lock());
    };
    m_verifyView->imageClickHandler = [self](int tag) {
        if (auto screen = self())
            screen->onClickPickingImageBtn(tag);
    };
    m_verifyView->submitClickHandler = [self](const QString &name, const QString &number) {
        if (auto screen = self())
            screen->submitVerifyWithRealName(name, number);
    };
    view()->addSubview(m_verifyView);
}

void LQVerifyPersonalIDViewController::onClickPickingImageBtn(int tag)
{
    // Neither the sheet nor the picker's result says which slot was tapped, so the tag waits here
    // until didFinishPicking() reads it.
    m_currentTag = tag;
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
        QVariantList { QStringLiteral("相机"), QStringLiteral("从相册选择") },
        [weak](int index, const QString &) {
            if (auto self = std::static_pointer_cast<LQVerifyPersonalIDViewController>(weak.lock()))
                self->openPicker(index);
        });
}

void LQVerifyPersonalIDViewController::openPicker(int sheetIndex)
{
    using Source = ui::ImagePickerController::Source;
    // Any other index, whatever the sheet sends for it, opens nothing and leaves the photos as
    // they are.
    if (sheetIndex != Camera && sheetIndex != Album)
        return;
    const Source source = sheetIndex == Camera ? Source::Camera : Source::PhotoLibrary;
    // Asked before a picker is made, so an unavailable source ends in a hint and not in an empty
    // picker.
    if (!ui::ImagePickerController::isSourceTypeAvailable(source)) {
        LQDialogView::showDialog(source == Source::Camera
                ? QStringLiteral("请打开权限以使用手机摄像头")
                : QStringLiteral("请打开权限以访问手机相册"));
        return;
    }
    // An earlier picker may still be held here; once detached, a late answer from it can't land in
    // the slot that was tapped now.
    if (m_picker)
        m_picker->setDelegate(nullptr);
    m_picker = std::make_shared<ui::ImagePickerController>();
    // With editing off there is no cropped version, which fits didFinishPicking() taking the
    // original image.
    m_picker->setAllowsEditing(false);
    m_picker->setSourceType(source);
    m_picker->setDelegate(this);
    presentViewController(m_picker, true);
}

void LQVerifyPersonalIDViewController::closePicker(ui::ImagePickerController &picker)
{
    // The picker goes once it is off the screen.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    picker.dismissViewController(true, [weak] {
        if (auto self = std::static_pointer_cast<LQVerifyPersonalIDViewController>(weak.lock()))
            self->m_picker.reset();
    });
}

void LQVerifyPersonalIDViewController::didFinishPicking(
    ui::ImagePickerController &picker, const ui::PickedImage &result)
{
    closePicker(picker);
    setPickedPhoto(m_currentTag, result.originalImage);
}

// Keeps the picture for the upload and hands it to the form for display, so both stay in step. A
// null picture is dropped first, which leaves an earlier photo of that slot in place; a new one
// replaces it.
void LQVerifyPersonalIDViewController::setPickedPhoto(int tag, const QImage &photo)
{
    if (photo.isNull())
        return;
    if (tag == 1)
        m_image1 = photo;
    else if (tag == 2)
        m_image2 = photo;
    else
        return;
    m_verifyView->setPhoto(tag, photo);
}

void LQVerifyPersonalIDViewController::didCancel(ui::ImagePickerController &picker)
{
    closePicker(picker);
}

void LQVerifyPersonalIDViewController::submitVerifyWithRealName(
    const QString &realName, const QString &idNumber)
{
    // The front comes first and the back second, and the request gets them in that order. Both are
    // non-null when the form submits, since a slot's image and its copy here are set together.
    const QList<QByteArray> photos { LQImageCompress::jpegData(ui::Image(m_image1), kPhotoQuality),
        LQImageCompress::jpegData(ui::Image(m_image2), kPhotoQuality) };
    LQLoadingView::showProgressViewWithContentMessage(QStringLiteral("上传中..."), view().get());
    // The screen is held weakly: one closed during the upload hears nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Both outcomes meet in one function. Success passes an empty message and code 0, which
    // uploadFinished() doesn't read in that case.
    auto finish = [weak](bool success, const QString &msg, int code) {
        if (auto self = std::static_pointer_cast<LQVerifyPersonalIDViewController>(weak.lock()))
            self->uploadFinished(success, msg, code);
    };
    LQSettingHttpRequest::verifyUserInfoWithRealName(
        realName, idNumber, photos, [finish] { finish(true, {}, 0); },
        [finish](const QString &msg, int code) { finish(false, msg, code); });
}

void LQVerifyPersonalIDViewController::uploadFinished(bool success, const QString &msg, int code)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    // Undoes the lock the form set on submit. It happens for either outcome; without it a refused
    // upload couldn't be sent again.
    m_verifyView->submitBtn()->setEnabled(true);
    if (success) {
        initVerifySuccessView();
        return;
    }
    LQLog(QStringLiteral("code:%1 Msg:%2").arg(code).arg(msg));
    LQDialogView::showDialog(msg);
}

void LQVerifyPersonalIDViewController::initVerifySuccessView()
{
    // Only takes the form off the screen: m_verifyView still owns it, so later uses of the pointer
    // stay valid. The success page, built hidden at load, then becomes visible.
    if (m_verifyView)
        m_verifyView->removeFromSuperview();
    m_successView->setHidden(false);
}
