#pragma once

#include "View.h"

#include <QList>

#include <functional>
#include <vector>

class LQRoomShareButton;

// The one share sheet of the application: a panel rising from the bottom with
// QQ, 微信, QQ空间 and 朋友圈. A platform hands its share type (1, 2, 4, 5; 3
// is Weibo, which has no button here) to the opener's handler and closes the
// sheet; a tap beside the panel closes it without sharing.
class LQRoomShareView : public ui::View
{
public:
    static constexpr int kTag = 10;
    static constexpr qreal kPanelHeightPt = 130;
    using ShareHandler = std::function<void(int type)>;

    explicit LQRoomShareView(const QRectF &frame);

    // Shows the sheet over the first window with a new handler.
    static LQRoomShareView &showShareViewWithShareHandler(ShareHandler handler);
    static LQRoomShareView &getShareView();
    // A fresh sheet (tests).
    static void resetShareView();

    void dismissSelf();
    static QString imageForShareBtnType(int type);
    static QString titleForShareBtnType(int type);

    QRectF shareFrame() const { return m_shareFrame; }
    ui::View &bgView() const { return *m_bgView; }
    const std::vector<std::shared_ptr<LQRoomShareButton>> &btnArr() const { return m_buttons; }
    const QList<int> &shareTypes() const { return m_types; }

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    void buildPanel();
    void show(ShareHandler handler);
    void onClickShareBtnWithType(int type);
    qreal buttonRestingTop(const LQRoomShareButton &button) const;

    QRectF m_shareFrame;
    std::shared_ptr<ui::View> m_bgView;
    QList<int> m_types { 1, 2, 4, 5 };
    std::vector<std::shared_ptr<LQRoomShareButton>> m_buttons;
    ShareHandler m_shareHandler;
};
