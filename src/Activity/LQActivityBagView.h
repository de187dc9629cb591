#pragma once

#include "View.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace ui
{
class Button;
class Image;
class Label;
} // namespace ui
class LQButton;
class LQLiveActivityRedPacketListView;
class LQSnowFLowEmitter;

// What the two forms of the activity red bag share: the 250 x 200 picture of
// the state with the bag's name and the amount won, the close button, the
// rain behind it, the spring from the ring to the middle of the visible
// screen, the state changes and the turn into the grabber list. The host is
// the room overlay, two screens wide and resting on its second.
class LQActivityBagView : public ui::View
{
public:
    enum Type { Unopened = 0, Unavailable = 1, Late = 2, Won = 3, OpenedByMyself = 4 };

    static constexpr QSizeF kBagSize { 250, 200 };
    static constexpr QSizeF kCloseSize { 22, 22 };
    static constexpr QSizeF kListSize { 274, 289 };
    static inline const QString kAmountFormat = QStringLiteral("%1橙钻");

    ~LQActivityBagView() override;

    // The state's picture; none outside 0 to 4.
    static ui::Image bgImageForType(int type);
    // The state a refused grab shows; none for a code shown as a toast.
    static std::optional<int> typeForGrabCode(int code);

    void changeToType(int type, bool animate, const std::optional<QString> &amount = {});
    void dismissSelfWithAnimate(bool animate);
    // The bag and the list made from it.
    void dismissAllRedPacketViewWithAnimate(bool animate);

    QString bid() const { return m_bid; }
    QString bagName() const { return m_bagName; }
    int currentType() const { return m_currentType; }
    bool isOnShow() const { return m_isOnShow; }
    void setIsOnShow(bool onShow) { m_isOnShow = onShow; }

    ui::Button &redPacketBtn() const;
    LQButton &closeBtn() const { return *m_closeBtn; }
    ui::Label &amountLabel() const { return *m_amountLabel; }
    ui::Label &bagNameLabel() const { return *m_bagNameLabel; }
    LQLiveActivityRedPacketListView *detailView() const { return m_detailView.get(); }
    LQSnowFLowEmitter *snowView() const { return m_snowView.get(); }

protected:
    LQActivityBagView(const QRectF &frame, const QString &bid, const QString &bagName);

    // From its start scaled to 0.2 the bag springs to the middle of the
    // visible screen of the host it was added to, drawn from one picture.
    void springToCentre();
    // The rain of small red packets over the visible screen, 1 s long.
    void prepareRain(const QRectF &frame);
    void startRain(ui::View &host);
    // Grows the bag away and the grabber list in its place. dismissFirst:
    // the bag's own dismissal runs before the list stands for it.
    void turnIntoList(const QString &bid, const QString &roomId, bool dismissFirst);
    void startWobble();
    void stopWobble();
    // A grab's answer: the amount won (a won balance is kept as a whole
    // number of 0 or more), or the state or toast of a refusal.
    void showGrabbed(const QVariantMap &reply);
    void showGrabRefused(int code, const QString &msg);
    void setBid(const QString &bid) { m_bid = bid; }

    virtual void onClickRedPacket() = 0;

private:
    void removeFromScreen();
    void showSpringPicture();
    // The state's picture, and the name only on an unopened bag.
    void showType();

    QString m_bid;
    QString m_bagName;
    int m_currentType = Unopened;
    bool m_isOnShow = false;
    std::shared_ptr<ui::Button> m_redPacketBtn;
    std::shared_ptr<LQButton> m_closeBtn;
    std::shared_ptr<ui::Label> m_amountLabel;
    std::shared_ptr<ui::Label> m_bagNameLabel;
    std::shared_ptr<LQLiveActivityRedPacketListView> m_detailView;
    std::shared_ptr<LQSnowFLowEmitter> m_snowView;
};
