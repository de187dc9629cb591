#pragma once

#include "ViewController.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>

namespace ui
{

class Button;
class Label;
class NavigationBar;

// The phone's text-message composer, stood in on the desktop: a page showing
// the recipients and the body, with "发送" and "取消". Whether the device can
// send texts at all is the "sms" setting (off unless "on"). A sent message is
// recorded as one JSON line of "sms.jsonl" in the data folder; the composer
// then reports Sent, or Failed when the line could not be written. Its
// presenter closes it.
class TextMessageComposer : public ViewController
{
public:
    enum class Result { Cancelled, Sent, Failed };
    using Finished = std::function<void(TextMessageComposer &composer, Result result)>;
    static constexpr auto kRecordFile = "sms.jsonl";

    TextMessageComposer();
    ~TextMessageComposer() override;

    static bool canSendText();

    const QStringList &recipients() const { return m_recipients; }
    void setRecipients(const QStringList &recipients);
    const QString &body() const { return m_body; }
    void setBody(const QString &body);
    void setFinished(Finished finished) { m_finished = std::move(finished); }
    void setBarTintColor(const QColor &color);

    // As the two buttons do.
    void send();
    void cancel();

    Button *sendButton() const { return m_sendButton.get(); }
    Button *cancelButton() const { return m_cancelButton.get(); }
    Label *recipientsLabel() const { return m_recipientsLabel.get(); }
    Label *bodyLabel() const { return m_bodyLabel.get(); }

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    bool record() const;
    void finish(Result result);
    void showValues();

    QStringList m_recipients;
    QString m_body;
    Finished m_finished;
    QColor m_barTint;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<Label> m_recipientsLabel;
    std::shared_ptr<Label> m_bodyLabel;
    std::shared_ptr<Button> m_sendButton;
    std::shared_ptr<Button> m_cancelButton;
};

} // namespace ui
