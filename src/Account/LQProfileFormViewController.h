#pragma once

#include "LQBaseViewController.h"
#include "ObserverList.h"
#include "TextFieldDelegate.h"

#include <QByteArray>
#include <QString>

#include <memory>

class LQButton;
class LQTextField;

namespace ui
{
class ImageView;
struct KeyboardNotification;
} // namespace ui

// The profile form of a new user: a head picture, a nickname of at most 12
// GB18030 bytes and a sex, with "完成" in the navigation bar. It checks what
// was entered ("请输入昵称", "请选择性别", a square picture within 5 points)
// and hands nickname, sex and the face's PNG data (empty without a picture)
// to submit(); while that runs "完成" takes no touches and an overlay covers
// the page. The phone registration's set-up and the social platforms'
// completion differ only in what they send.
class LQProfileFormViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kNicknameMaxLength = 12;
    static constexpr qreal kSquareTolerance = 5.0;
    static constexpr qreal kFaceTargetSide = 1000;
    static constexpr qint64 kFaceTargetLength = 524288;
    static inline const QString kPlaceholderHead = QStringLiteral("login_upload_head");

    ~LQProfileFormViewController() override;

    LQButton *headButton() const { return m_headButton.get(); }
    ui::ImageView *cameraImageView() const { return m_cameraImageView.get(); }
    LQTextField *nicknameTextField() const { return m_nicknameTextField.get(); }
    LQButton *boyButton() const { return m_boyButton.get(); }
    LQButton *girlButton() const { return m_girlButton.get(); }
    LQButton *doneButton() const { return m_doneButton.get(); }
    int selSex() const { return m_selSex; }

    void onHeadButtonAction();
    void onBoyButtonAction();
    void onGirlButtonAction();
    void onFinishButtonClickAction();
    // The picker's answer: a picture that is not square within 5 points is refused.
    void headPicked(bool success, const QImage &image);

    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    LQProfileFormViewController() = default;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Sends the profile; the subclass calls finished() with the outcome.
    virtual void submit(const QString &nickname, int sex, const QByteArray &face) = 0;
    // Ends the busy state; a message (empty on success) is shown as a toast.
    void finished(const QString &message);
    // Starts the login pipeline, then finished() with its message unless it signed in.
    void startLoginPipeline(quint64 signType);

    void setSelSex(int sex);
    void setNickname(const QString &nickname);
    void setHeadAddress(const QString &address);

private:
    void initView();
    void updateSexButtonState();
    void keyboardWillChange(const ui::KeyboardNotification &notification);
    std::shared_ptr<LQButton> makeSexButton(const QString &title);

    std::shared_ptr<LQButton> m_headButton;
    std::shared_ptr<ui::ImageView> m_cameraImageView;
    std::shared_ptr<LQTextField> m_nicknameTextField;
    ui::View::Ptr m_fieldCard;
    std::shared_ptr<LQButton> m_boyButton;
    std::shared_ptr<LQButton> m_girlButton;
    std::shared_ptr<LQButton> m_doneButton;
    int m_selSex = -1;
    bool m_hasPicture = false;
    qreal m_keyboardShift = 0;
    ui::Subscription m_keyboard;
};
