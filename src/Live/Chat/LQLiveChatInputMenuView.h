#pragma once

#include "Button.h"
#include "View.h"

#include <functional>
#include <vector>

// The broadcaster's camera menu: a panel of stacked items above the camera
// tool, with a small point under it, on a transparent view covering the
// overlay. A tap on an item asks the owner whether to close; a touch anywhere
// else closes the menu.
class LQLiveChatInputMenuView : public ui::View
{
public:
    enum ItemType { FlashLight = 1, SwitchCamera = 2, Beauty = 3 };
    using SwitchHandler = std::function<bool(int type)>;

    LQLiveChatInputMenuView(
        const QRectF &panelFrame, std::vector<int> types, SwitchHandler isSwitchOnHandler);

    void setTitle(const QString &title, int type);
    void dismissSelf();
    ui::View &bgView() const { return *m_bgView; }
    const std::vector<std::shared_ptr<ui::Button>> &btnArr() const { return m_btnArr; }
    std::function<void()> dismissHandler;
    SwitchHandler btnClickHandler;

    static QString titleForType(int type, const SwitchHandler &isSwitchOn);

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    std::vector<std::shared_ptr<ui::Button>> m_btnArr;
    SwitchHandler m_isSwitchOnHandler;
    std::shared_ptr<ui::View> m_bgView;
};
