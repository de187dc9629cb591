#pragma once

#include "BaseScreenTestSupport.h"
#include "LQDialogView.h"
#include "LQLiveActivityServices.h"
#include "LQToastBoxView.h"
#include "LQUserInfosModel.h"
#include "RunLoop.h"

#include <QList>
#include <QStringList>

namespace activitytest
{

// The activity's services answered by hand: each request waits in a list
// until the test answers it; the room is "10201" and the user is inside a
// live room unless living says otherwise. A 750-point overlay page pair.
class ActivityTest : public basetest::ScreenTest
{
protected:
    struct Pending {
        LQLiveActivityServices::ReplySuccess success;
        LQLiveActivityServices::DictFailure dictFailure;
        LQLiveActivityServices::Failure failure;
        QString id;
        QString roomId;
    };

    void SetUp() override
    {
        ScreenTest::SetUp();
        LQLiveActivityServices::reset();
        auto &services = LQLiveActivityServices::shared();
        services.currentRoomId = [this] { return roomId; };
        services.isLiving = [this] { return living; };
        services.requestActivity = [this](const QString &room, auto success, auto failure) {
            activityAsks.append({ success, failure, {}, {}, room });
        };
        services.openRedPacket
            = [this](const QString &bag, const QString &room, auto success, auto failure) {
                  grabs.append({ success, {}, failure, bag, room });
              };
        services.requestRedPacketDetail
            = [this](const QString &bag, const QString &room, auto success, auto failure) {
                  details.append({ success, {}, failure, bag, room });
              };
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = QStringLiteral("10001");
        me->diamond = QStringLiteral("500");
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        // Two screens wide, resting on its second, as the room overlay.
        overlay = std::make_shared<ui::View>(QRectF(-375, 0, 750, 667));
        window->addSubview(overlay);
    }
    void TearDown() override
    {
        overlay.reset();
        LQLiveActivityServices::reset();
        ScreenTest::TearDown();
    }
    static QString toastText()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    static QString myDiamonds()
    {
        return LQCacheDataShare::shareStore()->userDetailInfo()->diamond;
    }
    // Lets every animation run out.
    void settle() { advance(3000); }

    QString roomId = QStringLiteral("10201");
    bool living = true;
    QList<Pending> activityAsks;
    QList<Pending> grabs;
    QList<Pending> details;
    std::shared_ptr<ui::View> overlay;
};

} // namespace activitytest
