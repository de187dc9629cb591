#pragma once

#include "Button.h"
#include "LQTextViewDelegate.h"
#include "RunLoop.h"
#include "View.h"

class LQTextView;
class LQLiveChatInputTextView;

class LQLiveChatInputTextViewDelegate
{
public:
    virtual ~LQLiveChatInputTextViewDelegate() = default;
    virtual void chatTextView(
        LQLiveChatInputTextView &, const QString &didClickSendWithMessage, bool isBullet)
    {
    }
    virtual void chatTextViewWillAtSomeone(LQLiveChatInputTextView &) { }
    // Whether the first word (with its "@") is a mention deleted as a whole.
    virtual bool chatTextView(LQLiveChatInputTextView &, const QString &isAtUser) { return false; }
};

// The room's one-line chat input: the bullet switch, the text and the send
// button on a dark blur. Bullet mode only marks the choice and shortens the
// line to 40 bytes; price and level are checked by whoever sends.
class LQLiveChatInputTextView : public ui::View, private LQTextViewDelegate
{
public:
    static constexpr qint64 kMaxLength = 100;
    static constexpr qint64 kBulletMaxLength = 40;

    explicit LQLiveChatInputTextView(const QRectF &frame = {}, bool showSendBtn = true);
    ~LQLiveChatInputTextView() override;

    void beginEditing();
    void stopEditing();
    void setupText(const QString &text);
    bool isBullets() const { return m_isBullets; }
    void setIsBullets(bool isBullets);

    LQTextView &textView() const { return *m_textView; }
    ui::Button &sendBtn() const { return *m_sendBtn; }
    ui::Button &bulletsBtn() const { return *m_bulletsBtn; }
    const ui::AttributedString &bulletsUnableToSendPlaceholder();
    const ui::AttributedString &bulletsAbleToSendPlaceholder();
    LQLiveChatInputTextViewDelegate *delegate = nullptr; // not owned

    void touchesBegan(const ui::TouchSet &, const ui::Event &) override { }
    void touchesEnded(const ui::TouchSet &, const ui::Event &) override { }

private:
    void setBulletsState();
    void send();
    bool textView(LQTextView &, ui::TextRange range, const QString &replacementText) override;
    void textViewDidChange(LQTextView &) override;

    std::optional<ui::AttributedString> m_unablePlaceholder;
    std::optional<ui::AttributedString> m_ablePlaceholder;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<LQTextView> m_textView;
    std::shared_ptr<ui::Button> m_sendBtn;
    std::shared_ptr<ui::Button> m_bulletsBtn;
    bool m_isBullets = false;
    platform::TimerHandle m_scrollTimer;
};
