#pragma once

#include "Button.h"
#include "LQTextField.h"
#include "Label.h"
#include "TextFieldDelegate.h"
#include "View.h"

// The base of the red-packet forms: boxed single-line fields with their
// byte limits, a confirm button that turns deep red once the required fields
// are filled, the free text's 32-character guard while typing, and a toast
// for a failed check. Each form says which fields it needs and what a
// confirm hands on; the texts go on exactly as typed.
class LQSendRedPacketBaseView : public ui::View, public ui::TextFieldDelegate
{
public:
    static constexpr int kFreeTextLimit = 32;
    static constexpr qint64 kNumberBytes = 6;
    static constexpr qint64 kFreeTextBytes = 32;
    static inline const QString kTooLongTip = QStringLiteral("不能超过%1个字！");
    static inline const QString kPasswordTooLongTip = QStringLiteral("口令字数不可以超过%1个");
    static inline const QString kFewerCoinsTip = QStringLiteral("耀币不能少于红包个数");

    explicit LQSendRedPacketBaseView(const QRectF &frame);
    ~LQSendRedPacketBaseView() override;

    ui::Button &confirmBtn() { return *m_confirmBtn; }
    void onClickConfirm();

    // Typing guard for the free-text field.
    bool textFieldShouldChangeCharacters(
        ui::TextField &field, ui::TextRange range, const QString &replacement) override;
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

protected:
    struct Box {
        std::shared_ptr<ui::View> frame;
        std::shared_ptr<LQTextField> field;
    };
    // A boxed field at y with a title on the left and a unit on the right.
    Box addBox(qreal y, const QString &title, const QString &placeholder, const QString &unit,
        qint64 maxBytes, bool digits);
    void addConfirm(qreal y, const QString &title);
    void setFreeTextField(LQTextField *field) { m_freeText = field; }
    void setEndsEditingOnTouch(bool ends) { m_endsEditingOnTouch = ends; }
    // Only changes of these fields recolour the button.
    void setWatchedFields(std::vector<LQTextField *> fields) { m_watched = std::move(fields); }
    void refreshConfirmColour();

    virtual bool requiredFilled() const = 0;
    // The checks and the hand-over; runs when the required fields are filled.
    virtual void confirm() = 0;

    static bool tooLong(const QString &text) { return text.size() >= kFreeTextLimit; }
    static void toast(const QString &text);
    // The message, or the field's placeholder greeting when nothing was typed.
    static QString messageOf(const LQTextField &field);
    // Both read as leading integers, the way the platform reads them.
    static bool moreShareThanCoins(const QString &number, const QString &total);

private:
    std::shared_ptr<ui::Button> m_confirmBtn;
    LQTextField *m_freeText = nullptr;
    bool m_endsEditingOnTouch = true;
    std::vector<LQTextField *> m_watched;
    std::vector<std::shared_ptr<LQTextField>> m_fields;
    ui::Subscription m_textChange;
};
