/*
 * Builds the controls that the account pages have in common and switches their states. The
 * functions that add a field or button put it in the page and return it, leaving its final place
 * and its tap action to the caller. An eye made by addEye starts in step with its field, and
 * flipVisibility then changes both together. No state is kept here between calls: the field's own
 * secure flag decides which eye is shown.
 */
#include "LQAccountForm.h"

#include "Font.h"
#include "Image.h"
#include "LQButton.h"
#include "LQLoadingView.h"
#include "LQTextField.h"
#include "Label.h"
#include "Settings.h"

namespace LQAccountForm
{

namespace
{

constexpr qreal kCardRadius = 8;
constexpr qreal kTextInset = 15;
constexpr qreal kEyeWidth = 48;
constexpr ui::EdgeInsets kButtonCaps { 0, 20, 0, 20 };
const QString kOrangeButton = QStringLiteral("login_login_btn_orange");
const QString kPasswordShown = QStringLiteral("login_regist_pwd_visible");
const QString kPasswordHidden = QStringLiteral("login_regist_pwd_invisible");

} // namespace

std::shared_ptr<LQTextField> addField(
    ui::View &page, const QString &placeholder, int maxLength, ui::TextFieldDelegate *delegate)
{
    // Sized from the start: a text set before the first layout then shows from its beginning.
    auto field = std::make_shared<LQTextField>(
        QRectF(0, 0, page.bounds().width() - 2 * kSideMargin, kFieldHeight));
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(kHintColor);
    field->setTextColor(kTextColor);
    field->setFont(ui::Font::system(15));
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setBorderWidth(1);
    field->setBorderColor(kLineColor);
    field->setCornerRadius(kCardRadius);
    // An empty view that only holds the text 15 points off the border.
    field->setLeftView(std::make_shared<ui::View>(QRectF(0, 0, kTextInset, kFieldHeight)));
    // A negative length counts as no limit too.
    if (maxLength > 0)
        field->setTextMaxLength(maxLength);
    field->setDelegate(delegate);
    page.addSubview(field);
    return field;
}

std::shared_ptr<LQButton> addMainButton(ui::View &page, const QString &title)
{
    auto button = std::make_shared<LQButton>();
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(ui::Font::system(17));
    button->setBackgroundImage(ui::Image::named(kOrangeButton).resizableImage(kButtonCaps));
    page.addSubview(button);
    return button;
}

// Calls come in pairs on the same page: whoever sets busy must clear it on every way out of the
// request, failure included, or the button stays dead under the overlay.
void setBusy(LQButton &button, ui::View &page, bool busy)
{
    button.setUserInteractionEnabled(!busy);
    if (busy)
        LQLoadingView::showProgressViewWithContentMessage({}, &page);
    else
        LQLoadingView::dismissProgressViewWithView(&page);
}

void flipVisibility(LQTextField &field, LQButton &eye)
{
    // Flipped first, because the next line picks the picture from the new state.
    field.setSecureTextEntry(!field.isSecureTextEntry());
    eye.setImage(ui::Image::named(field.isSecureTextEntry() ? kPasswordHidden : kPasswordShown));
}

std::shared_ptr<LQButton> addEye(LQTextField &field, int tag)
{
    auto eye = std::make_shared<LQButton>(QRectF(0, 0, kEyeWidth, kFieldHeight));
    eye->setTag(tag);
    eye->setImage(ui::Image::named(kPasswordHidden));
    // Has to agree with the hidden picture set above, since flipVisibility starts from this flag.
    field.setSecureTextEntry(true);
    field.setRightView(eye);
    return eye;
}

QString trimmedBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
    // Both loops stop when the ends meet, so a text of blanks only gives an empty one. For "\t ab
    // " from stops at 2 and to at 4, which leaves "ab". Line breaks and inner blanks stay.
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QString agreementAddress()
{
    QString base = platform::Settings::shared().value(QStringLiteral("web-base"));
    // The setting may end in a slash or not; the address gets one either way.
    if (!base.endsWith('/'))
        base += '/';
    return base + QStringLiteral("comm/agreement.html");
}

} // namespace LQAccountForm
