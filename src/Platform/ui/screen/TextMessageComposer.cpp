/*
 * Shows a message page and, on sending, appends the message to a local file instead of passing it
 * to a phone. The setters store their values and refresh the labels if these exist, so they work
 * before and after loading. Both buttons end in finish(), which hands the result to the
 * presenter's callback; the page never closes itself. Layout stacks everything from the bar
 * downwards, with the buttons placed below the measured height of the body.
 */
#include "TextMessageComposer.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "LayoutHookView.h"
#include "Log.h"
#include "NavigationBar.h"
#include "PrivateFiles.h"
#include "RunLoop.h"
#include "Screen.h"
#include "Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ui
{

namespace
{
constexpr qreal kComposerMargin = 16;
constexpr qreal kRecipientsHeight = 44;
constexpr qreal kButtonHeight = 44;
constexpr qreal kButtonGap = 12;
constexpr qreal kFontSize = 16;
const QColor kRule(0xdd, 0xdd, 0xdd);
const QColor kSendColor(0x1e, 0x90, 0x3c);
const QColor kHint(0x89, 0x89, 0x89);
} // namespace

TextMessageComposer::TextMessageComposer() = default;
TextMessageComposer::~TextMessageComposer() = default;

bool TextMessageComposer::canSendText()
{
    // Only the exact text "on" counts; "On" or "1" leaves texting off.
    return platform::Settings::shared().value("sms") == QLatin1String("on");
}

void TextMessageComposer::setRecipients(const QStringList &recipients)
{
    m_recipients = recipients;
    showValues();
}

void TextMessageComposer::setBody(const QString &body)
{
    m_body = body;
    showValues();
}

void TextMessageComposer::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    // Before loading the colour is only kept; loadView() applies it to the new bar.
    if (m_bar)
        m_bar->setBarTintColor(color);
}

void TextMessageComposer::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::white);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    m_bar = std::make_shared<NavigationBar>();
    if (m_barTint.isValid())
        m_bar->setBarTintColor(m_barTint);
    m_bar->showItem(&navigationItem(), {});
    m_recipientsLabel = std::make_shared<Label>();
    m_recipientsLabel->setFont(Font::system(kFontSize));
    m_bodyLabel = std::make_shared<Label>();
    m_bodyLabel->setFont(Font::system(kFontSize));
    m_bodyLabel->setNumberOfLines(0);
    auto rule = std::make_shared<View>();
    rule->setBackgroundColor(kRule);
    // The rule has no member of its own; layout finds it again by this tag.
    rule->setTag(1);
    m_sendButton = Button::create();
    m_sendButton->setTitle(QStringLiteral("发送"));
    m_sendButton->setTitleColor(Qt::white);
    m_sendButton->setBackgroundColor(kSendColor);
    m_sendButton->addTarget(Control::TouchUpInside, [this](Control &) { send(); });
    m_cancelButton = Button::create();
    m_cancelButton->setTitle(QStringLiteral("取消"));
    m_cancelButton->setTitleColor(kHint);
    m_cancelButton->addTarget(Control::TouchUpInside, [this](Control &) { cancel(); });
    // Subviews added later lie on top, so the bar comes last and covers whatever reaches under it.
    for (const View::Ptr &v : std::initializer_list<View::Ptr> {
             m_recipientsLabel, rule, m_bodyLabel, m_sendButton, m_cancelButton, m_bar })
        root->addSubview(v);
    setView(root);
    // Fills the new labels with values that were set before the page was loaded.
    showValues();
}

void TextMessageComposer::viewDidLayoutSubviews()
{
    const QRectF area = viewIfLoaded()->bounds();
    const qreal width = area.width() - 2 * kComposerMargin;
    m_bar->setFrame(QRectF(0, 0, area.width(), NavigationBar::kHeight));
    qreal y = NavigationBar::kHeight;
    m_recipientsLabel->setFrame(QRectF(kComposerMargin, y, width, kRecipientsHeight));
    y += kRecipientsHeight;
    if (View *rule = viewIfLoaded()->viewWithTag(1))
        rule->setFrame(QRectF(0, y, area.width(), 0.5));
    // The body is measured at the final text width, since its wrapped height decides where the
    // buttons go.
    const qreal bodyHeight = m_bodyLabel->sizeThatFits({ width, area.height() }).height();
    m_bodyLabel->setFrame(QRectF(kComposerMargin, y + kComposerMargin, width, bodyHeight));
    y += 2 * kComposerMargin + bodyHeight;
    // On a page 320 wide the text width is 288 and each button gets (288 - 12) / 2 = 138. Cancel
    // spans 16 to 154 and send 166 to 304.
    const qreal half = (width - kButtonGap) / 2;
    m_cancelButton->setFrame(QRectF(kComposerMargin, y, half, kButtonHeight));
    m_sendButton->setFrame(QRectF(kComposerMargin + half + kButtonGap, y, half, kButtonHeight));
}

void TextMessageComposer::showValues()
{
    if (!m_recipientsLabel)
        return;
    m_recipientsLabel->setText(
        QStringLiteral("收件人: ") + m_recipients.join(QStringLiteral(", ")));
    m_bodyLabel->setText(m_body);
    // A new body can change the text height and with it the position of the buttons.
    if (View *root = viewIfLoaded())
        root->setNeedsLayout();
}

bool TextMessageComposer::record() const
{
    const QString path
        = platform::Settings::shared().dataDir() + QLatin1Char('/') + QLatin1String(kRecordFile);
    // The file is prepared before it is opened; if that fails nothing is written and the send
    // counts as failed.
    if (!platform::PrivateFiles::prepareFile(path))
        return false;
    QFile file(path);
    // Appending keeps the messages recorded earlier.
    if (!file.open(QIODevice::Append))
        return false;
    const QJsonObject line { { "to", QJsonArray::fromStringList(m_recipients) }, { "body", m_body },
        { "time", platform::RunLoop::main().epochMs() } };
    // Compact JSON holds no raw line breaks, and one inside the body is escaped as \n, so each
    // message stays on a single line.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    // QFile buffers its writes, so a full count alone does not show that the data went out; the
    // flush has to succeed as well.
    return file.write(bytes) == bytes.size() && file.flush();
}

void TextMessageComposer::send()
{
    const bool sent = record();
    // The recipients are the user's contacts: counted, never logged.
    LQLog(QStringLiteral("--->短信: %1 (%2 位收件人)")
              .arg(sent ? "sent" : "failed")
              .arg(m_recipients.size()));
    finish(sent ? Result::Sent : Result::Failed);
}

void TextMessageComposer::cancel()
{
    finish(Result::Cancelled);
}

void TextMessageComposer::finish(Result result)
{
    // The presenter may close (and free) this composer from the callback.
    if (Finished finished = m_finished)
        finished(*this, result);
}

} // namespace ui
