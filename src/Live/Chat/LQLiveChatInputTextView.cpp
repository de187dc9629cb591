/*
 * Takes one chat line from typing to the delegate. The bullet button's selected state decides the
 * mode: setBulletsState derives m_isBullets, the hint and the length limit from it. Edits pass
 * through textView, which may refuse them, then textViewDidChange updates the send button. Both
 * the send button and the return key end in send, which checks the line, hands it over and empties
 * the field.
 */
#include "LQLiveChatInputTextView.h"

#include "BlurView.h"
#include "Font.h"
#include "Gb18030.h"
#include "ImageCache.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQLiveChatStyle.h"
#include "LQTextView.h"
#include "LQUserInfosModel.h"
#include "Log.h"
#include "WebImageManager.h"

namespace
{
constexpr qreal kSwitchWidth = 60;
constexpr qreal kSendWidth = 50;
constexpr qreal kInputFontSize = 16;
constexpr qreal kCornerRadius = 5;
constexpr qint64 kScrollAfterMs = 350;
constexpr qint64 kScrollFromBytes = 20;
const QColor kTint(0x21, 0x22, 0x23);
const QColor kHintColor(255, 255, 255, 179);
const QSizeF kBadgeSize(18, 16);

int userLevel()
{
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    // Counts as level 0 while no user details are stored, or when the level is not a number, so
    // such a user gets the hint about levelling up.
    return me ? me->level.toInt() : 0;
}

// Blanks that make a line empty: spaces and tabs, not line breaks.
QString trimmedOfBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    // A line of blanks only leaves from equal to to, which gives an empty string; " \t hi " gives
    // "hi".
    return text.mid(from, to - from);
}
} // namespace

LQLiveChatInputTextView::LQLiveChatInputTextView(const QRectF &frame, bool)
    : View(frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    m_bgView = std::make_shared<ui::View>(QRectF(0, 0, w, h));
    m_bgView->addSubview(
        std::make_shared<ui::BlurView>(ui::BlurView::Style::Dark, QRectF(0, 0, w, h)));
    addSubview(m_bgView);

    m_bulletsBtn = ui::Button::create(ui::Button::Type::Custom, QRectF(0, 5, kSwitchWidth, h - 10));
    m_bulletsBtn->setImage(ui::Image::named("live_chat_bullets_btn_disable"), ui::Control::Normal);
    m_bulletsBtn->setImage(ui::Image::named("live_chat_bullets_btn_enable"), ui::Control::Selected);
    m_bulletsBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        m_bulletsBtn->setSelected(!m_bulletsBtn->isSelected());
        setBulletsState();
        // Must follow setBulletsState, which turns the send button off in either mode.
        m_sendBtn->setEnabled(m_textView->textLength() > 0);
    });
    addSubview(m_bulletsBtn);

    // The width leaves room for the switch and the send button: with w = 375 the text runs from 60
    // to 375 - 55 = 320, just where the send button starts.
    m_textView = std::make_shared<LQTextView>(
        QRectF(kSwitchWidth, 7.5, w - 10 - 45 - kSwitchWidth, h - 15));
    m_textView->setCornerRadius(kCornerRadius);
    m_textView->setClipsToBounds(true);
    m_textView->setFont(ui::Font::system(kInputFontSize));
    m_textView->setTextColor(Qt::white);
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setTintColor(kTint);
    m_textView->setReturnKeyType(ui::ReturnKeyType::Send);
    m_textView->setTextMaxLength(kMaxLength);
    m_textView->setLqdelegate(this);
    addSubview(m_textView);

    m_sendBtn = ui::Button::create(
        ui::Button::Type::Custom, QRectF(w - kSendWidth - 5, 10, kSendWidth, h - 20));
    m_sendBtn->setCornerRadius(kCornerRadius);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->setImage(ui::Image::named("live_chat_send_btn_enable"), ui::Control::Normal);
    m_sendBtn->setImage(ui::Image::named("live_chat_send_btn_disable"), ui::Control::Disabled);
    m_sendBtn->setEnabled(false);
    m_sendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { send(); });
    addSubview(m_sendBtn);
}

LQLiveChatInputTextView::~LQLiveChatInputTextView()
{
    // The text view is shared and textView() hands it out, so it could outlast this object and
    // call back into it.
    m_textView->setLqdelegate(nullptr);
}

const ui::AttributedString &LQLiveChatInputTextView::bulletsAbleToSendPlaceholder()
{
    if (!m_ablePlaceholder) {
        ui::TextAttributes hint;
        hint.foregroundColor = kHintColor;
        m_ablePlaceholder = ui::AttributedString(QStringLiteral("发送弹幕 1橙钻/条"), hint);
    }
    return *m_ablePlaceholder;
}

const ui::AttributedString &LQLiveChatInputTextView::bulletsUnableToSendPlaceholder()
{
    // Built on first use and then kept, so the level table and the disk cache are read once per
    // view.
    if (!m_unablePlaceholder) {
        ui::TextAttributes hint;
        hint.foregroundColor = kHintColor;
        ui::AttributedString text(QStringLiteral("富豪等级提升至 "), hint);
        ui::Image badge;
        const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(
            LQCacheDataShare::shareStore()->levelModelDict().value(
                QString::number(LQLiveChatStyle::kBulletLevel)));
        const QUrl url = entry ? LQImageAddress::urlWithSubURLString(entry->icon) : QUrl();
        // The picture comes from the disk cache alone, with no download here. Without an entry or
        // an address the badge stays an empty image, yet its 18 by 16 place in the text remains.
        if (!url.isEmpty())
            badge = ui::ImageCache::shared()->imageFromDisk(ui::WebImageManager::cacheKey(url));
        ui::AttributedString picture
            = ui::AttributedString::attachment({ badge, QRectF(QPointF(0, 0), kBadgeSize) });
        picture.addAttributes(hint, 0, picture.length());
        text.append(picture);
        text.append(QStringLiteral(" 可使用弹幕"), hint);
        m_unablePlaceholder = text;
    }
    return *m_unablePlaceholder;
}

void LQLiveChatInputTextView::beginEditing()
{
    // Each opening starts in plain mode, whatever was chosen last time. This also disables the
    // send button, so the next line has to come after it to account for text left in the field.
    setIsBullets(false);
    m_sendBtn->setEnabled(!m_textView->text().isEmpty());
    m_textView->becomeFirstResponder();
}

void LQLiveChatInputTextView::stopEditing()
{
    m_textView->resignFirstResponder();
}

void LQLiveChatInputTextView::setupText(const QString &text)
{
    m_textView->setText(text);
}

void LQLiveChatInputTextView::setIsBullets(bool isBullets)
{
    m_isBullets = isBullets;
    // The button has to be set before setBulletsState, which reads the mode from it and writes
    // m_isBullets again.
    m_bulletsBtn->setSelected(isBullets);
    setBulletsState();
}

void LQLiveChatInputTextView::setBulletsState()
{
    m_sendBtn->setEnabled(false);
    if (m_bulletsBtn->isSelected()) {
        // A level that is too low changes only the hint; bullet mode is still entered.
        m_textView->setAttributedPlaceholder(userLevel() < LQLiveChatStyle::kBulletLevel
                ? bulletsUnableToSendPlaceholder()
                : bulletsAbleToSendPlaceholder());
        m_isBullets = true;
        // Lengths are in GB18030 bytes, where a common Chinese character takes two: 40 bytes hold
        // 20 of them, and the plain 100 hold 50.
        m_textView->setTextMaxLength(kBulletMaxLength);
    } else {
        m_isBullets = false;
        m_textView->setAttributedPlaceholder({});
        m_textView->setTextMaxLength(kMaxLength);
    }
}

void LQLiveChatInputTextView::send()
{
    const QString text = m_textView->text();
    if (trimmedOfBlanks(text).isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("不能发送空白消息"));
        return;
    }
    // The text is not blank at this point, so a measured length of zero means characters the text
    // view does not count.
    if (m_textView->textLength() == 0) {
        LQDialogView::showDialog(QStringLiteral("消息内容存在非法字符，请检查后再发送"));
        return;
    }
    // With no delegate the typed text stays in the field. Otherwise it is cleared right after the
    // call, whatever the delegate does with it, since the call returns nothing.
    if (!delegate)
        return;
    delegate->chatTextView(*this, text, m_isBullets);
    m_textView->setText(QString());
    m_sendBtn->setEnabled(false);
}

bool LQLiveChatInputTextView::textView(
    LQTextView &view, ui::TextRange range, const QString &replacement)
{
    // The return key arrives as a line break. Refusing the edit keeps the break out of the text,
    // and an empty field just ignores the key.
    if (replacement == QLatin1String("\n")) {
        if (!view.text().isEmpty())
            send();
        return false;
    }
    if (view.textLength() > kScrollFromBytes) {
        m_scrollTimer = platform::RunLoop::main().after(kScrollAfterMs, [this] {
            // Shows the last line: content 60 high in a field 35 high scrolls to 25, and content
            // that fits is held at 0. The delay puts the measurement after the edit, which has not
            // been applied yet here.
            m_textView->setContentOffsetY(
                std::max<qreal>(0, m_textView->contentSize().height() - m_textView->height()));
        });
    }
    if (replacement.isEmpty()) {
        const QString text = view.text();
        if (text.startsWith(u'@')) {
            const QString word = text.section(u' ', 0, 0);
            // True when the mention is all there is, with at most one character after it: "@bob "
            // has 5 characters against 4 + 1, so the delegate is asked, while "@bob hi" has 7 and
            // loses text the ordinary way.
            if (text.size() <= word.size() + 1 && delegate && delegate->chatTextView(*this, word)) {
                // The mention goes as a whole: nothing is left to delete.
                view.setText(QString());
                m_sendBtn->setEnabled(false);
                return false;
            }
        }
        return true;
    }
    (void)range;
    // The edit is weighed before it is applied: with 98 bytes held, one two-byte character still
    // fits at exactly 100, but two are refused.
    return ui::Gb18030::byteCount(replacement) + view.textLength() <= kMaxLength;
}

void LQLiveChatInputTextView::textViewDidChange(LQTextView &view)
{
    m_sendBtn->setEnabled(!view.text().isEmpty());
}
