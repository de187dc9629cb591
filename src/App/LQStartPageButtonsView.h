#pragma once

#include "Button.h"
#include "View.h"

#include <array>

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The start page beneath its splash: the logo, the registration and login
// buttons, and the three social-login buttons tagged 1 QQ, 2 WeChat, 3 Weibo.
class LQStartPageButtonsView : public ui::View
{
public:
    enum SocialTag { TagQQ = 1, TagWeChat = 2, TagWeibo = 3 };

    explicit LQStartPageButtonsView(const QRectF &frame);

    // The named pictures it shows.
    static QStringList pictureNames();
    // The size of the wide buttons' titles.
    static constexpr qreal kTitlePointSize = 17;

    ui::Button *registerButton() const { return m_register.get(); }
    ui::Button *loginButton() const { return m_login.get(); }
    ui::Button *socialButton(int tag) const;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeWideButton(
        const QString &title, const QColor &fill, const QColor &text);

    std::shared_ptr<ui::ImageView> m_logo;
    std::shared_ptr<ui::Button> m_register;
    std::shared_ptr<ui::Button> m_login;
    std::shared_ptr<ui::Label> m_otherWays;
    std::array<std::shared_ptr<ui::Button>, 3> m_social;
};
