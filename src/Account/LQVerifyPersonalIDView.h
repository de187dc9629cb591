#pragma once

#include "LQTextViewDelegate.h"
#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class Button;
class Label;
} // namespace ui
class LQTextView;

// The identity form: the legal name, the ID card number and the two photo
// slots (tags 1 front, 2 back). It checks the input and hands it on; it
// keeps nothing beyond its own fields.
class LQVerifyPersonalIDView : public ui::View, private LQTextViewDelegate
{
public:
    static constexpr qint64 kNameMaxLength = 30; // GB18030 bytes
    static constexpr qint64 kNumberMaxLength = 18;

    explicit LQVerifyPersonalIDView(const QRectF &frame);
    ~LQVerifyPersonalIDView() override;

    LQTextView *realNameTextView() const { return m_realName.get(); }
    LQTextView *IDNumberTextView() const { return m_idNumber.get(); }
    ui::Button *IDImageBtn1() const { return m_imageButtons[0].get(); }
    ui::Button *IDImageBtn2() const { return m_imageButtons[1].get(); }
    ui::Button *submitBtn() const { return m_submit.get(); }
    // The slot's picked photo; nothing else sets a slot's normal image.
    void setPhoto(int tag, const QImage &photo);

    // Whether the number field takes this typed or pasted text: no Chinese
    // characters, no punctuation.
    static bool acceptsIDNumberText(const QString &replacement);

    std::function<void(int tag)> imageClickHandler;
    std::function<void(const QString &name, const QString &number)> submitClickHandler;

    void onClickSubmitBtn();
    void layoutSubviews() override;

private:
    bool textView(LQTextView &view, ui::TextRange range, const QString &replacementText) override;
    void onClickPickImageBtn(ui::Button &button);
    std::shared_ptr<LQTextView> makeField(const QString &hint, qint64 maxLength);
    std::shared_ptr<ui::Label> makeCaption(const QString &text);

    std::shared_ptr<ui::Label> m_nameCaption;
    std::shared_ptr<ui::Label> m_numberCaption;
    std::shared_ptr<ui::Label> m_photoCaption;
    std::shared_ptr<ui::Label> m_note;
    std::shared_ptr<LQTextView> m_realName;
    std::shared_ptr<LQTextView> m_idNumber;
    std::shared_ptr<ui::Button> m_imageButtons[2];
    std::shared_ptr<ui::Button> m_submit;
};
