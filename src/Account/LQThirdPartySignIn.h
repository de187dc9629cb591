#pragma once

#include <QtGlobal>

namespace ui
{
class ViewController;
}

// The social-platform buttons' road, from the start page and the phone login
// screen: the platform's account, then the service's social login; a known
// account signs in through the login pipeline, an unknown one (-26, -27)
// goes to the profile completion, any other refusal is a toast. A failed or
// cancelled platform login only takes the overlay away.
class LQThirdPartySignIn
{
public:
    // platform: 1 QQ, 2 WeChat, 3 Weibo; signType goes with the completion's statistics.
    static void start(ui::ViewController &screen, int platform, quint64 signType);
};
