/*
 * Collects head picture, nickname and sex, and leaves the sending to a subclass. "完成" or the
 * return key runs onFinishButtonClickAction(), which validates, turns the busy state on and calls
 * submit(); the subclass must answer with finished(), directly or through startLoginPipeline(), or
 * the page stays covered. The picture has no field of its own: the head button's image is the
 * record, and the placeholder there means none. The setters work on controls that initView()
 * creates, so they may be called only after viewDidLoad().
 */
#include "LQProfileFormViewController.h"

#include "Font.h"
#include "Gb18030.h"
#include "Image.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "LQButton.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQImageCompress.h"
#include "LQLoadingView.h"
#include "LQLoginHelper.h"
#include "LQSelectImageView.h"
#include "LQTextField.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "ViewAnimation.h"
#include "WebImageLoading.h"

#include <QBuffer>

namespace
{

// Tops count from the page's visible start. The head ends at 36 + 90 = 126, which leaves 34 points
// before the nickname field at 160.
constexpr qreal kHeadSide = 90;
constexpr qreal kHeadTop = 36;
constexpr qreal kCameraSide = 26;
constexpr qreal kSideMargin = 25;
constexpr qreal kFieldTop = 160;
constexpr qreal kFieldHeight = 50;
constexpr qreal kCardRadius = 8;
constexpr qreal kTextInset = 15;
constexpr qreal kSexTop = 30;
constexpr qreal kSexWidth = 90;
constexpr qreal kSexHeight = 36;
constexpr qreal kSexGap = 40;
const QColor kLineColor(0xE5, 0xE5, 0xE5);
const QColor kTextColor(0x21, 0x22, 0x23);
const QColor kHintColor(0x9B, 0x9B, 0x9B);
const QString kSelected = QStringLiteral("login_userinfo_select");
const QString kUnselected = QStringLiteral("login_userinfo_disselect");
const QString kCamera = QStringLiteral("login_upload_camera");

// The buffer is opened on the byte array itself, so save() fills the returned data directly and no
// temporary file is needed.
QByteArray pngData(const ui::Image &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.uprightBitmap().save(&buffer, "PNG");
    return bytes;
}

} // namespace

LQProfileFormViewController::~LQProfileFormViewController() = default;

void LQProfileFormViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQProfileFormViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("基本信息"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_doneButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("完成"), [this](LQButton &) { onFinishButtonClickAction(); });

    m_headButton = std::make_shared<LQButton>(QRectF(0, 0, kHeadSide, kHeadSide));
    m_headButton->setImage(ui::Image::named(kPlaceholderHead));
    m_headButton->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_headButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Fill);
    m_headButton->setContentVerticalAlignment(ui::Control::VerticalAlignment::Fill);
    m_headButton->setCornerRadius(kHeadSide / 2);
    m_headButton->setClipsToBounds(true);
    m_headButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onHeadButtonAction(); });
    view()->addSubview(m_headButton);
    m_cameraImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kCameraSide, kCameraSide));
    m_cameraImageView->setImage(ui::Image::named(kCamera));
    // Stays hidden while the placeholder shows; setHeadAddress() and headPicked() reveal it once a
    // picture has been set.
    m_cameraImageView->setHidden(true);
    view()->addSubview(m_cameraImageView);

    // Added before the text field so that it lies behind it. The card draws the border, which is
    // why the field's own border style is None.
    m_fieldCard = std::make_shared<ui::View>();
    m_fieldCard->setBorderWidth(1);
    m_fieldCard->setBorderColor(kLineColor);
    m_fieldCard->setCornerRadius(kCardRadius);
    view()->addSubview(m_fieldCard);
    // Sized from the start: a nickname set before the first layout then shows from its beginning.
    m_nicknameTextField = std::make_shared<LQTextField>(
        QRectF(0, 0, view()->bounds().width() - 2 * kSideMargin, kFieldHeight));
    m_nicknameTextField->setPlaceholder(QStringLiteral("请输入昵称"));
    m_nicknameTextField->setPlaceholderColor(kHintColor);
    m_nicknameTextField->setTextColor(kTextColor);
    m_nicknameTextField->setFont(ui::Font::system(15));
    m_nicknameTextField->setBorderStyle(ui::TextField::BorderStyle::None);
    // An empty view that serves as the left inset and keeps the text 15 points off the card's
    // edge.
    m_nicknameTextField->setLeftView(
        std::make_shared<ui::View>(QRectF(0, 0, kTextInset, kFieldHeight)));
    m_nicknameTextField->setTextMaxLength(kNicknameMaxLength);
    m_nicknameTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    m_nicknameTextField->setDelegate(this);
    view()->addSubview(m_nicknameTextField);

    m_boyButton = makeSexButton(QStringLiteral("男"));
    m_boyButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onBoyButtonAction(); });
    m_girlButton = makeSexButton(QStringLiteral("女"));
    m_girlButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onGirlButtonAction(); });
    // Needs both buttons, and gives them their first images from m_selSex, which starts at -1.
    updateSexButtonState();

    // Comes last because the observer reads the nickname field. The subscription is a member and
    // is released together with the screen whose pointer the observer captures.
    m_keyboard = ui::Keyboard::shared().observe(
        [this](const ui::KeyboardNotification &n) { keyboardWillChange(n); });
}

std::shared_ptr<LQButton> LQProfileFormViewController::makeSexButton(const QString &title)
{
    auto button = std::make_shared<LQButton>(QRectF(0, 0, kSexWidth, kSexHeight));
    button->setTitle(title);
    button->setTitleColor(kTextColor);
    button->titleLabel()->setFont(ui::Font::system(15));
    button->setTitleEdgeInsets({ 0, 8, 0, 0 });
    view()->addSubview(button);
    return button;
}

void LQProfileFormViewController::viewDidLayoutSubviews()
{
    // Under a translucent bar the page starts behind it.
    auto *navigation = navigationController();
    const qreal top = navigation && navigation->navigationBar().isTranslucent()
        ? ui::NavigationBar::kHeight
        : 0;
    // Positions come from the bounds, not the frame, so the shift that keyboardWillChange() puts
    // on the frame does not disturb the layout.
    const QRectF page = view()->bounds().adjusted(0, top, 0, 0);
    const qreal width = page.width() - 2 * kSideMargin;
    m_headButton->setFrame(
        QRectF((page.width() - kHeadSide) / 2, page.top() + kHeadTop, kHeadSide, kHeadSide));
    const QRectF head = m_headButton->frame();
    // Sits in the lower right corner of the head's square: with a head from 36 to 126 the badge
    // begins at 100.
    m_cameraImageView->setFrame(
        QRectF(head.right() - kCameraSide, head.bottom() - kCameraSide, kCameraSide, kCameraSide));
    m_fieldCard->setFrame(QRectF(kSideMargin, page.top() + kFieldTop, width, kFieldHeight));
    m_nicknameTextField->setFrame(m_fieldCard->frame());
    const qreal sexTop = page.top() + kFieldTop + kFieldHeight + kSexTop;
    // Centres the two buttons and their gap as one row. On a 375 point page that is (375 - 180 -
    // 40) / 2 = 77.5, so the second button runs from 207.5 to 297.5 and leaves 77.5 on the right
    // as well.
    const qreal rowLeft = (page.width() - 2 * kSexWidth - kSexGap) / 2;
    m_boyButton->setFrame(QRectF(rowLeft, sexTop, kSexWidth, kSexHeight));
    m_girlButton->setFrame(QRectF(rowLeft + kSexWidth + kSexGap, sexTop, kSexWidth, kSexHeight));
}

// 1 is "男" and 0 is "女"; any other value, such as 2, becomes -1, the "not chosen" that
// onFinishButtonClickAction() refuses.
void LQProfileFormViewController::setSelSex(int sex)
{
    m_selSex = (sex == 0 || sex == 1) ? sex : -1;
    updateSexButtonState();
}

// Both images are set from the one value each time, so the two can never be ticked together, and
// -1 leaves both unticked.
void LQProfileFormViewController::updateSexButtonState()
{
    m_boyButton->setImage(ui::Image::named(m_selSex == 1 ? kSelected : kUnselected));
    m_girlButton->setImage(ui::Image::named(m_selSex == 0 ? kSelected : kUnselected));
}

void LQProfileFormViewController::onBoyButtonAction()
{
    setSelSex(1);
}

void LQProfileFormViewController::onGirlButtonAction()
{
    setSelSex(0);
}

void LQProfileFormViewController::setNickname(const QString &nickname)
{
    // Cut from the end until the measure fits; a text the measure cannot
    // encode counts 0 and is cut as well.
    QString text = nickname;
    // Seven common Chinese characters take 14 bytes, so one is cut and six remain at 12. The
    // emptiness test must stay first: an empty text has no bytes either, and the zero test alone
    // would keep the loop going.
    while (!text.isEmpty()
        && (ui::Gb18030::byteCount(text) > kNicknameMaxLength || ui::Gb18030::byteCount(text) == 0))
        text.chop(1);
    m_nicknameTextField->setText(text);
}

// An empty address leaves the head as it is. Otherwise the placeholder stands in while the picture
// loads, and the camera badge appears at once without waiting for it.
void LQProfileFormViewController::setHeadAddress(const QString &address)
{
    if (address.isEmpty())
        return;
    ui::WebImageLoading::setImage(
        *m_headButton, ui::Control::Normal, { QUrl(address), ui::Image::named(kPlaceholderHead) });
    m_cameraImageView->setHidden(false);
}

void LQProfileFormViewController::onHeadButtonAction()
{
    m_nicknameTextField->resignFirstResponder();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Unedited: the picture must be square by itself.
    LQSelectImageView::showView(this, false, [weak](bool success, const QImage &image) {
        if (auto self = std::static_pointer_cast<LQProfileFormViewController>(weak.lock()))
            self->headPicked(success, image);
    });
}

// A cancelled pick or a null image keeps the present head. The difference of the sides may be up
// to and including 5: 300 by 304 passes, 300 by 306 is refused with a toast.
void LQProfileFormViewController::headPicked(bool success, const QImage &image)
{
    if (!success || image.isNull())
        return;
    const ui::Image picture(image);
    if (std::abs(picture.size().width() - picture.size().height()) > kSquareTolerance) {
        LQDialogView::showDialog(QStringLiteral("请调整正方形图片上传"));
        return;
    }
    // A load begun by setHeadAddress() may still be running; it is stopped first, as its late
    // result could otherwise replace the picture just chosen.
    ui::WebImageLoading::cancel(*m_headButton, {});
    m_headButton->setImage(picture);
    m_cameraImageView->setHidden(false);
}

bool LQProfileFormViewController::textFieldShouldReturn(ui::TextField &)
{
    onFinishButtonClickAction();
    return true;
}

// The keyboard is closed before the busy test, so the return key still dismisses it while a
// submission runs. The checks stop at the first failure, nickname before sex, so one toast shows
// at a time.
void LQProfileFormViewController::onFinishButtonClickAction()
{
    m_nicknameTextField->resignFirstResponder();
    if (!m_doneButton->isUserInteractionEnabled())
        return;
    const ui::Image head = m_headButton->image();
    // No picture is allowed: with the placeholder on the button, face stays empty and the form
    // goes on.
    const bool hasFace = !head.isNull() && !(head == ui::Image::named(kPlaceholderHead));
    // A nickname made of spaces alone becomes empty here and is refused like a missing one.
    const QString nickname = m_nicknameTextField->text().trimmed();
    if (nickname.isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("请输入昵称"));
        return;
    }
    if (m_selSex == -1) {
        LQDialogView::showDialog(QStringLiteral("请选择性别"));
        return;
    }
    QByteArray face;
    if (hasFace)
        face = pngData(LQImageCompress::compressImage(
            head, QSizeF(kFaceTargetSide, kFaceTargetSide), kFaceTargetLength));
    // The busy state is set before submit(), since a subclass may call finished() from inside it;
    // in the other order the page would be locked after the answer had come.
    m_doneButton->setUserInteractionEnabled(false);
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    submit(nickname, m_selSex, face);
}

// Undoes both halves of the busy state set in onFinishButtonClickAction(), so each submission
// needs this call, after success as well.
void LQProfileFormViewController::finished(const QString &message)
{
    m_doneButton->setUserInteractionEnabled(true);
    LQLoadingView::dismissProgressViewWithView(view().get());
    if (!message.isEmpty())
        LQDialogView::showDialog(message);
}

// Meant for a subclass whose profile was accepted, as it reports "1" at once. Code 1 from the
// pipeline is a sign-in and becomes an empty message, so finished() lifts the overlay without a
// toast; other codes show their message.
void LQProfileFormViewController::startLoginPipeline(quint64 signType)
{
    LQDataStatisticsManager::registSetUserInfoWithServerCode(QStringLiteral("1"), signType);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHelper::shareStore().loginReadyWithBolok([weak](int code, const QString &msg) {
        if (auto self = std::static_pointer_cast<LQProfileFormViewController>(weak.lock()))
            self->finished(code == 1 ? QString() : msg);
    });
}

// Moves the page up just far enough to keep the nickname field above the keyboard. Hiding, or
// showing while another control has the focus, asks for shift 0 and so brings the page back.
void LQProfileFormViewController::keyboardWillChange(const ui::KeyboardNotification &notification)
{
    using Name = ui::KeyboardNotification::Name;
    if (notification.name != Name::WillShow && notification.name != Name::WillHide)
        return;
    qreal shift = 0;
    if (notification.name == Name::WillShow && m_nicknameTextField->isFirstResponder()) {
        // Both edges in window points: the field's bottom against the keyboard's top.
        const QRectF field
            = m_nicknameTextField->convertRectTo(m_nicknameTextField->bounds(), nullptr);
        // The measured bottom already includes the present shift, so that is added back to get the
        // unshifted position. With a bottom of 400 and a keyboard top of 350 the shift is 50; a
        // repeated notice measures 350, adds 50 and gets 50 again, so the page does not creep.
        shift = std::max<qreal>(0, field.bottom() + m_keyboardShift - notification.endFrame.top());
    }
    // Qt's qFuzzyCompare() does not work when one value is 0, the usual resting shift, hence the 1
    // added on both sides.
    if (qFuzzyCompare(shift + 1, m_keyboardShift + 1))
        return;
    // The frame moves by the difference from the shift already applied: from 0 to 50 gives -50,
    // which is upwards, and back to 0 gives +50.
    const qreal delta = m_keyboardShift - shift;
    m_keyboardShift = shift;
    ui::ViewAnimation::animate(notification.durationSec, [this, delta] {
        QRectF frame = view()->frame();
        frame.translate(0, delta);
        view()->setFrame(frame);
    });
}
