#pragma once

#include "LQBaseViewController.h"
#include "ObserverList.h"
#include "RunLoop.h"
#include "TextFieldDelegate.h"

#include <functional>
#include <memory>

class LQButton;
class LQTextField;

namespace ui
{
class Label;
}

// Edits the own nickname (changeType 0) or a friend's remark (1). The field
// holds at most 12 GB18030 bytes; the counter shows the bytes halved,
// rounded up. "保存" (or the return key) trims spaces, sends the text and
// takes no touches until the answer; the server's acceptance goes to
// clickBlock and pops the screen. A rename refused for too few orange
// diamonds (-100) offers the recharge screen half a second later.
class LQChangeNameViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kNameMaxBytes = 12;
    static constexpr int kCounterMax = 6;
    static constexpr int kTooFewDiamonds = -100;
    static constexpr qint64 kAlertDelayMs = 500;
    static inline const QString kLengthRefusal = QStringLiteral("名称1-6个字符，请重新输入");

    LQChangeNameViewController() = default;
    ~LQChangeNameViewController() override;

    int changeType = 0;
    QString name;
    QString fid;
    std::function<void(const QString &text)> clickBlock;

    LQTextField *textField() const { return m_textField.get(); }
    ui::Label *tipLabel() const { return m_tipLabel.get(); }
    ui::Label *promptLabel() const { return m_promptLabel.get(); }
    LQButton *saveButton() const { return m_saveButton.get(); }

    void onSaveButtonAction(LQButton &button);
    bool textFieldShouldReturn(ui::TextField &field) override;
    // The counter's markup for a text: "[color=#FF6600]n[/color]/6".
    static QString counterMarkup(const QString &text);
    // Spaces (Unicode Zs) and tabs cut from both ends; line breaks stay.
    static QString trimmedName(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNavigation();
    void initView();
    void textFiledEditChanged();
    void answered(bool ok, const QString &text, const QString &failure, int code);

    std::shared_ptr<LQTextField> m_textField;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<LQButton> m_saveButton;
    ui::Subscription m_editing;
    platform::TimerHandle m_alertTimer;
};
