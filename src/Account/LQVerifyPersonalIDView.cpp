/*
 * Builds the identity form once in the constructor and stacks it from top to bottom at each
 * layout. Taps on the photo slots go out through imageClickHandler, and the chosen picture comes
 * back through setPhoto(). The submit button checks the fields, locks itself and passes name and
 * number to submitClickHandler; the photos aren't passed, as the owner has them already.
 */
#include "LQVerifyPersonalIDView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQDialogView.h"
#include "LQTextView.h"
#include "Label.h"

#include <QRegularExpression>

namespace
{
constexpr qreal kSide = 15;
constexpr qreal kCaptionHeight = 36;
constexpr qreal kFieldHeight = 40;
constexpr qreal kPhotoHeight = 110;
constexpr qreal kPhotoGap = 15;
constexpr qreal kSubmitTop = 30;
constexpr qreal kSubmitHeight = 44;
constexpr qreal kNoteHeight = 30;
constexpr qreal kCornerRadius = 4;
constexpr qreal kCaptionFontSize = 14;
constexpr qreal kFieldFontSize = 15;
constexpr qreal kNoteFontSize = 12;
constexpr qreal kFieldTopInset = 5;
const QColor kCaptionColor(0x33, 0x33, 0x33);
const QColor kNoteColor(0x89, 0x89, 0x89);
const QColor kPhotoBackground(0xE8, 0xE8, 0xE8);
const QColor kSubmitBackground(0x21, 0x22, 0x23);
const QString kPhotoTitles[] = { QStringLiteral("+ 身份证正面"), QStringLiteral("+ 身份证反面") };
} // namespace

LQVerifyPersonalIDView::LQVerifyPersonalIDView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    m_nameCaption = makeCaption(QStringLiteral("真实姓名"));
    // The limit counts GB18030 bytes, so 30 leaves room for fifteen common Chinese characters at
    // two bytes each.
    m_realName = makeField(QStringLiteral("您的真实姓名"), kNameMaxLength);
    m_numberCaption = makeCaption(QStringLiteral("身份证号码"));
    m_idNumber = makeField(QStringLiteral("输入身份证号码"), kNumberMaxLength);
    // Only the number field reports its edits here, as the name has to accept Chinese characters.
    m_idNumber->setLqdelegate(this);
    m_photoCaption = makeCaption(QStringLiteral("身份证正反面照片"));
    for (int i = 0; i < 2; ++i) {
        auto button = ui::Button::create(ui::Button::Type::Custom);
        // Tags start at 1: slot 0 is the front with tag 1, slot 1 the back with tag 2. setPhoto()
        // subtracts the one again.
        button->setTag(i + 1);
        button->setBackgroundColor(kPhotoBackground);
        button->setCornerRadius(kCornerRadius);
        // ScaleAspectFill lets a picture of another shape run past the slot's edges; clipping cuts
        // off the surplus and keeps the corners round.
        button->setClipsToBounds(true);
        button->setTitle(kPhotoTitles[i]);
        button->setTitleColor(kNoteColor);
        button->titleLabel()->setFont(ui::Font::system(kCaptionFontSize));
        button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
        // The view owns the button and the button owns this lambda, so a shared pointer to the
        // view here would form a cycle that is never freed.
        button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &sender) {
            onClickPickImageBtn(static_cast<ui::Button &>(sender));
        });
        addSubview(button);
        m_imageButtons[i] = button;
    }
    m_submit = ui::Button::create(ui::Button::Type::Custom);
    m_submit->setTitle(QStringLiteral("提交认证"));
    m_submit->setTitleColor(Qt::white);
    m_submit->setBackgroundColor(kSubmitBackground);
    m_submit->setCornerRadius(kCornerRadius);
    m_submit->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSubmitBtn(); });
    addSubview(m_submit);
    m_note = makeCaption(QStringLiteral("您的身份信息仅用于认证，不会对外公开"));
    // makeCaption() gives the caption look, so the note's smaller, paler style has to be set after
    // it.
    m_note->setTextColor(kNoteColor);
    m_note->setFont(ui::Font::system(kNoteFontSize));
}

LQVerifyPersonalIDView::~LQVerifyPersonalIDView()
{
    // Someone else may still hold the field after this view is gone, and it must not call back
    // into a destroyed delegate.
    m_idNumber->setLqdelegate(nullptr);
}

std::shared_ptr<LQTextView> LQVerifyPersonalIDView::makeField(const QString &hint, qint64 maxLength)
{
    auto field = std::make_shared<LQTextView>();
    field->setPlaceholder(hint);
    field->setTextContainerInset({ kFieldTopInset, 0, 0, 0 });
    field->setTextMaxLength(maxLength);
    field->setFont(ui::Font::system(kFieldFontSize));
    field->setBackgroundColor(Qt::white);
    field->setCornerRadius(kCornerRadius);
    addSubview(field);
    return field;
}

std::shared_ptr<ui::Label> LQVerifyPersonalIDView::makeCaption(const QString &text)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setTextColor(kCaptionColor);
    label->setFont(ui::Font::system(kCaptionFontSize));
    addSubview(label);
    return label;
}

// With bounds 375 wide, the rows are 345 wide. The captions and fields end at y = 188, the two
// slots are (345 - 15) / 2 = 165 wide at x = 15 and x = 195, the submit button starts at 188 + 110
// + 30 = 328 and the note at 372.
void LQVerifyPersonalIDView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal width = bounds().width() - 2 * kSide;
    qreal y = 0;
    // Each call moves y down by the row's height, so the order of the calls is the order on the
    // screen.
    auto place = [&](ui::View &view, qreal height) {
        view.setFrame(QRectF(kSide, y, width, height));
        y += height;
    };
    place(*m_nameCaption, kCaptionHeight);
    place(*m_realName, kFieldHeight);
    place(*m_numberCaption, kCaptionHeight);
    place(*m_idNumber, kFieldHeight);
    place(*m_photoCaption, kCaptionHeight);
    const qreal photoWidth = (width - kPhotoGap) / 2;
    m_imageButtons[0]->setFrame(QRectF(kSide, y, photoWidth, kPhotoHeight));
    m_imageButtons[1]->setFrame(
        QRectF(kSide + photoWidth + kPhotoGap, y, photoWidth, kPhotoHeight));
    // The two slots share one y, so they bypass place() and the row's height is added once by
    // hand.
    y += kPhotoHeight + kSubmitTop;
    place(*m_submit, kSubmitHeight);
    place(*m_note, kNoteHeight);
}

// Another tag than 1 or 2 is ignored. The "+" title is cleared because the picture now takes its
// place.
void LQVerifyPersonalIDView::setPhoto(int tag, const QImage &photo)
{
    if (tag < 1 || tag > 2)
        return;
    ui::Button &button = *m_imageButtons[tag - 1];
    button.setImage(ui::Image(photo));
    button.setTitle({});
}

// Judges the inserted text as a whole and doesn't filter it: "1234X" passes, while "12-34" is
// refused entirely for its hyphen. An empty replacement, as in a deletion, passes. Length and
// check digit aren't tested here.
bool LQVerifyPersonalIDView::acceptsIDNumberText(const QString &replacement)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fa5}]"));
    static const QRegularExpression punctuation(QStringLiteral("\\pP"));
    return !replacement.contains(chinese) && !replacement.contains(punctuation);
}

bool LQVerifyPersonalIDView::textView(
    LQTextView &view, ui::TextRange, const QString &replacementText)
{
    return &view != m_idNumber.get() || acceptsIDNumberText(replacementText);
}

void LQVerifyPersonalIDView::onClickPickImageBtn(ui::Button &button)
{
    // Ends any text editing first, so the keyboard is down before the handler brings up its own
    // choice.
    if (ui::Responder *editing = ui::Responder::firstResponder())
        editing->resignFirstResponder();
    if (imageClickHandler)
        imageClickHandler(button.tag());
}

void LQVerifyPersonalIDView::onClickSubmitBtn()
{
    // The checks follow the form from top to bottom and stop at the first gap, so one press shows
    // one message.
    if (m_realName->text().isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("请填写姓名"));
        return;
    }
    if (m_idNumber->text().isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("请填写正确的身份证号码"));
        return;
    }
    // The slots' own images tell whether both photos are there, which holds only as long as
    // setPhoto() alone sets them.
    if (m_imageButtons[0]->image().isNull() || m_imageButtons[1]->image().isNull()) {
        LQDialogView::showDialog(QStringLiteral("请上传身份证正反面照片"));
        return;
    }
    // Locked before the handler runs, so a second tap can't send the form twice. The owner has to
    // enable the button again when the upload ends.
    m_submit->setEnabled(false);
    if (submitClickHandler)
        submitClickHandler(m_realName->text(), m_idNumber->text());
}
