/*
 * Drives one screen for two edits, with changeType choosing the title, the prompt, the empty-text
 * rule and the request. The owner sets the public fields before the view loads, because the
 * navigation and the starting text are built from them there. Each edit refreshes the counter; a
 * save goes through onSaveButtonAction() to one of two requests, and both report back through
 * answered(). The save button's interaction flag doubles as the mark of a request under way.
 */
#include "LQChangeNameViewController.h"

#include "Font.h"
#include "Gb18030.h"
#include "LQAccountForm.h"
#include "LQAlertView.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQRichTextMarkup.h"
#include "LQRouter.h"
#include "LQTextField.h"
#include "LQZoneCacheOperate.h"
#include "Label.h"

namespace
{

using namespace LQAccountForm;

constexpr qreal kFieldTop = 24;
constexpr qreal kLineHeight = 20;
constexpr qreal kLineGap = 8;
constexpr qreal kCounterWidth = 60;
const QColor kPromptColor(0x9B, 0x9B, 0x9B);

std::shared_ptr<ui::Label> nameLabel(ui::View &page, qreal fontSize)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(kHintColor);
    page.addSubview(label);
    return label;
}

} // namespace

LQChangeNameViewController::~LQChangeNameViewController() = default;

void LQChangeNameViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNavigation();
    initView();
}

void LQChangeNameViewController::initNavigation()
{
    setTitle(changeType == 0 ? QStringLiteral("修改昵称") : QStringLiteral("修改备注"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_saveButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("保存"), [this](LQButton &button) { onSaveButtonAction(button); });
}

void LQChangeNameViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    m_textField = addField(*view(), QString(), kNameMaxBytes, this);
    // The handler captures this, so the subscription is kept as a member and goes away with the
    // controller.
    m_editing = m_textField->onEditing(
        ui::TextField::EditingEvent::Changed, [this](ui::TextField &) { textFiledEditChanged(); });
    m_tipLabel = nameLabel(*view(), 14);
    m_tipLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_promptLabel = nameLabel(*view(), 13);
    m_promptLabel->setText(QStringLiteral("修改昵称需要消耗橙钻"));
    m_promptLabel->setTextColor(kPromptColor);
    m_promptLabel->setHidden(changeType != 0);
    // A starting text longer than the field allows (or not encodable) is cut.
    QString start = name;
    // Cuts one UTF-16 unit at a time from the end: seven Chinese characters of two bytes each make
    // 14 bytes, and one cut brings them to the allowed 12. A text that never becomes acceptable
    // ends up empty, which stops the loop.
    while (!start.isEmpty()
        && (ui::Gb18030::byteCount(start) > kNameMaxBytes || ui::Gb18030::byteCount(start) == 0))
        start.chop(1);
    m_textField->setText(start);
    // Called directly so that the counter is right for the starting text, whether or not setText()
    // reports a change.
    textFiledEditChanged();
}

void LQChangeNameViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    m_textField->becomeFirstResponder();
}

void LQChangeNameViewController::viewDidLayoutSubviews()
{
    const qreal width = view()->bounds().width() - 2 * kSideMargin;
    m_textField->setFrame(QRectF(kSideMargin, kFieldTop, width, kFieldHeight));
    // Prompt and counter share the line under the field: the counter takes the last 60 points and
    // the prompt the rest.
    const qreal below = kFieldTop + kFieldHeight + kLineGap;
    m_tipLabel->setFrame(
        QRectF(kSideMargin + width - kCounterWidth, below, kCounterWidth, kLineHeight));
    m_promptLabel->setFrame(QRectF(kSideMargin, below, width - kCounterWidth, kLineHeight));
}

// Adding 1 before the integer division rounds up: "ab中" is 4 bytes and shows 2, while 5 bytes show
// 3. The cap keeps the number from passing 6 for a longer text.
QString LQChangeNameViewController::counterMarkup(const QString &text)
{
    const qint64 bytes = ui::Gb18030::byteCount(text);
    const qint64 n = std::min<qint64>(kCounterMax, (bytes + 1) / 2);
    return QStringLiteral("[color=#FF6600]%1[/color]/%2").arg(n).arg(kCounterMax);
}

// Blanks inside the text are kept. For a text of blanks only, the first loop runs to the end, the
// second does not run, and the result is empty.
QString LQChangeNameViewController::trimmedName(const QString &text)
{
    const auto blank = [](QChar c) { return c == '\t' || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

void LQChangeNameViewController::textFiledEditChanged()
{
    const QString markup = counterMarkup(m_textField->text());
    // If the markup can't be turned into styled text, the label shows the markup string as it is.
    if (const auto styled = LQRichTextMarkup::richColorText(markup))
        m_tipLabel->setAttributedText(*styled);
    else
        m_tipLabel->setText(markup);
}

bool LQChangeNameViewController::textFieldShouldReturn(ui::TextField &)
{
    // Passing the save button makes the return key obey the same in-progress check as a tap.
    onSaveButtonAction(*m_saveButton);
    return true;
}

void LQChangeNameViewController::onSaveButtonAction(LQButton &button)
{
    // Disabling the button stops touches only; the return key calls this method directly, so the
    // flag is tested here too.
    if (!button.isUserInteractionEnabled())
        return;
    m_textField->resignFirstResponder();
    const QString text = trimmedName(m_textField->text());
    // An empty text is refused for a nickname only; an empty remark goes on to the request.
    if (text.size() > kNameMaxBytes || (changeType == 0 && text.isEmpty())) {
        LQDialogView::showDialog(kLengthRefusal);
        return;
    }
    LQLoadingView::showProgressViewWithContentMessage(QString(), view().get());
    button.setUserInteractionEnabled(false);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Brings the different callback shapes of both requests to one form. The weak pointer lets the
    // screen be closed while a request runs; a late answer is then dropped.
    const auto answer = [weak](bool ok, const QString &value, const QString &failure, int code) {
        if (auto self = std::static_pointer_cast<LQChangeNameViewController>(weak.lock()))
            self->answered(ok, value, failure, code);
    };
    if (changeType == 0) {
        LQZoneCacheOperate::updateUserNicknameWithNickname(
            text, [answer](const QString &nickname) { answer(true, nickname, {}, 0); },
            [answer](const QString &msg, int code) { answer(false, {}, msg, code); });
    } else {
        // This failure callback carries no code, so 0 is passed on and answered() simply shows the
        // message.
        LQZoneCacheOperate::editFriendMarkWithFid(
            fid, text,
            [answer](const QString &, const QString &remark) { answer(true, remark, {}, 0); },
            [answer](const QString &msg) { answer(false, {}, msg, 0); });
    }
}

void LQChangeNameViewController::answered(
    bool ok, const QString &text, const QString &failure, int code)
{
    // Done before any branch, so the form is usable again after a refusal as well as after a
    // success.
    m_saveButton->setUserInteractionEnabled(true);
    LQLoadingView::dismissProgressViewWithView(view().get());
    if (ok) {
        // The block is optional and gets the text from the request's callback, not the field's. It
        // runs before the pop.
        if (clickBlock)
            clickBlock(text);
        popViewController();
        return;
    }
    if (changeType == 0 && code == kTooFewDiamonds) {
        m_alertTimer = platform::RunLoop::main().after(kAlertDelayMs, [] {
            LQAlertView::showAlertWithTitle(QStringLiteral("橙钻不足"),
                QStringLiteral("您的橙钻不足, 无法改名"), QStringLiteral("取消"),
                QVariantList { QStringLiteral("充值") }, [](int index) {
                    // Index 0 is the cancel button, so 1 is the single extra one, "充值".
                    if (index == 1)
                        LQRouter::openRecharge();
                });
        });
        return;
    }
    LQDialogView::showDialog(failure);
}
