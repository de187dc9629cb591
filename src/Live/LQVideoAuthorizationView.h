#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui

// What a user who wants to broadcast still lacks: rows for the verified
// phone, the camera and the microphone, a prompt and one action. The action
// button's tag: 0 go live, 1 open the microphone setting, 2 the camera's;
// the close control reports -1.
class LQVideoAuthorizationView : public ui::View
{
public:
    enum Tag { GoLive = 0, OpenMic = 1, OpenCamera = 2, Close = -1 };

    explicit LQVideoAuthorizationView(const QRectF &frame = {});

    // The last missing permission decides the prompt and the action; a met
    // row is never turned back.
    void updateViewWithMic(bool mic, bool camera, bool phone);
    static bool isMet(const ui::Button &row);

    std::function<void(int tag)> clickBlock;

    ui::Button &phoneButton() const { return *m_phoneButton; }
    ui::Button &cameraButton() const { return *m_cameraButton; }
    ui::Button &micButton() const { return *m_micButton; }
    ui::Label &promptLabel() const { return *m_promptLabel; }
    ui::Button &openButton() const { return *m_openButton; }
    ui::Button &closeButton() const { return *m_closeButton; }

    void layoutSubviews() override;

private:
    void onOpenButtonAction(int tag);

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_phoneButton;
    std::shared_ptr<ui::Button> m_cameraButton;
    std::shared_ptr<ui::Button> m_micButton;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<ui::Button> m_openButton;
    std::shared_ptr<ui::Button> m_closeButton;
};
