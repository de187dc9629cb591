/*
 * Builds the group input's text field, send button and hidden field, and answers the fields'
 * delegate calls. Both fields report to this view: proposed edits go through textView, which
 * handles return and backspace itself, while changes of text or selection update the send button.
 * The hidden field carries the panel that bindKeyboardView sets and unbindKeyboardView takes away.
 */
#include "LQGroupChatInputTextView.h"

#include "Button.h"
#include "Font.h"
#include "LQChatTextView.h"
#include "LQColor.h"
#include "LQExpressionDataModel.h"
#include "LQTextView.h"
#include "Label.h"

namespace
{
constexpr qreal kGroupFieldFontPt = 17;
constexpr qreal kGroupSendFontPt = 14;
constexpr qreal kGroupSendRadius = 3;
constexpr qreal kGroupFieldRadius = 5;
} // namespace

LQGroupChatInputTextView::LQGroupChatInputTextView(const QRectF &frame)
    : ui::View(frame)
{
    initUI();
}

LQGroupChatInputTextView::~LQGroupChatInputTextView()
{
    // The fields are shared and may outlive this view, so they must stop pointing to it before it
    // is gone.
    m_textView->setLqdelegate(nullptr);
    m_hiddenTextView->setLqdelegate(nullptr);
}

void LQGroupChatInputTextView::initUI()
{
    // The button takes its height from the field, so the field comes first: in a view 50 high the
    // field gets 45 and the button 30.
    initTextView();
    initSendButton();
}

void LQGroupChatInputTextView::initTextView()
{
    m_textView = std::make_shared<LQTextView>(QRectF(0, 1, width(), height() - 5));
    m_textView->setTextContainerInset({ 10, 5, 0, 50 });
    m_textView->setLqdelegate(this);
    m_textView->setTextMaxLength(kTextMaxLength);
    m_textView->setFont(ui::Font::system(kGroupFieldFontPt));
    m_textView->setBackgroundColor(Qt::white);
    m_textView->setCornerRadius(kGroupFieldRadius);
    addSubview(m_textView);
    initHiddenTextView();
}

void LQGroupChatInputTextView::initHiddenTextView()
{
    m_hiddenTextView = std::make_shared<LQTextView>(QRectF());
    m_hiddenTextView->setLqdelegate(this);
    addSubview(m_hiddenTextView);
}

void LQGroupChatInputTextView::initSendButton()
{
    m_sendBtn = ui::Button::create(ui::Button::Type::Custom,
        { width() - kSendRight - kSendWidth, kSendTop, kSendWidth, m_textView->height() - 15 });
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setCornerRadius(kGroupSendRadius);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->titleLabel()->setFont(ui::Font::system(kGroupSendFontPt));
    m_sendBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickSendButton(); });
    addSubview(m_sendBtn);
    m_sendBtn->setEnabled(true);
    setSendBtnEnable(false);
}

void LQGroupChatInputTextView::setSendBtnEnable(bool enable)
{
    m_sendBtn->setBackgroundColor(
        LQColor::colorWithHex(enable ? kSendEnabledHex : kSendDisabledHex));
    m_sendBtn->setEnabled(enable);
}

void LQGroupChatInputTextView::onClickSendButton()
{
    sendMessage();
}

QString LQGroupChatInputTextView::sendMessage()
{
    // Only spaces and tabs at the two ends go; inner ones and line breaks stay. "  a b\t" gives "a
    // b", and a text of blanks gives an empty string.
    static const QRegularExpression edges(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    return m_textView->text().remove(edges);
}

void LQGroupChatInputTextView::bindKeyboardView(std::shared_ptr<ui::View> view)
{
    m_hiddenTextView->setInputView(nullptr);
    m_hiddenTextView->setInputView(std::move(view));
    // The reload comes last so that it picks up the view just set.
    m_hiddenTextView->reloadInputViews();
}

void LQGroupChatInputTextView::unbindKeyboardView()
{
    m_hiddenTextView->setInputView(nullptr);
    m_hiddenTextView->reloadInputViews();
}

void LQGroupChatInputTextView::addEmotionWithModel(
    const std::shared_ptr<LQExpressionDataModel> &model)
{
    if (!model)
        return;
    m_textView->insertText(QStringLiteral("[%1]").arg(model->epname));
    m_textView->scrollRangeToVisible({ 0, int(m_textView->text().size()) });
}

// Returns true to let the field make the edit and false when the edit is refused or already done
// here. An empty replacement is taken as a deletion; a line break is caught only when it is the
// whole replacement.
bool LQGroupChatInputTextView::textView(
    LQTextView &field, ui::TextRange, const QString &replacement)
{
    // The deletions made by the loop below can come back through this method. The flag lets them
    // pass; without it the first one would find the same token and start the loop again.
    if (m_deletingToken)
        return true;
    if (replacement == QLatin1String("\n")) {
        sendMessage();
        return false;
    }
    if (!replacement.isEmpty())
        return true;
    const QString token = LQChatTextView::emotionTokenEnding(field.text());
    if (token.isEmpty())
        return true;
    // For a token "[smile]" the loop deletes seven times, and the false at the end drops the
    // backspace that started it, which would otherwise take one more character.
    m_deletingToken = true;
    for (qsizetype i = 0; i < token.size(); ++i)
        field.deleteBackward();
    m_deletingToken = false;
    return false;
}

void LQGroupChatInputTextView::textViewDidChangeSelection(LQTextView &field)
{
    // The hidden field reports here too, and its text must not switch the send button.
    if (&field == m_textView.get())
        setSendBtnEnable(!field.text().isEmpty());
}
