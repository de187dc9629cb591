#pragma once

#include "LQCacheDataShare.h"
#include "LQGiftAnimation.h"
#include "LQGiftCenter.h"
#include "LQGiftDataModel.h"
#include "LayerAnimator.h"
#include "RunLoop.h"
#include "UiTestSupport.h"

#include <QVariantMap>

namespace gifttest
{

// A small catalogue: banner gifts (101 at 1, 102 at 10, 103 at 60 diamonds,
// 104 at 8 coins), full-screen gifts of each tier with a show (20008 and 20009
// level 3, 20019 level 2, 20020 level 1), level-3 gift 301 without one, and
// 401 whose price is no number.
inline void installCatalogue()
{
    const QList<QStringList> rows = {
        { "101", "1", "3", "玫瑰" },
        { "102", "10", "3", "么么哒" },
        { "103", "60", "3", "香吻" },
        { "104", "8", "2", "金币花" },
        { "20008", "500", "3", "龙虾" },
        { "20009", "800", "3", "烤乳猪" },
        { "20019", "1500", "3", "钻戒" },
        { "20020", "5000", "3", "丘比特" },
        { "301", "300", "3", "蛋糕" },
        { "401", "abc", "3", "坏价" },
    };
    LQModelArray list;
    for (const QStringList &row : rows)
        list << LQBaseModel::initWithJsonDict<LQGiftDataModel>(
            QVariantMap { { "gid", row[0] }, { "price", row[1] }, { "currency", row[2] },
                { "name", row[3] }, { "resource", "gift/" + row[0] + ".png" }, { "level", "1" } });
    LQCacheDataShare::shareStore()->setGiftModelArray(list);
}

// A full-screen show for the tests: plays playMs, then closes for closeMs
// and reports its end. Like the real shows, a removal does not stop the
// closing that has begun, so a removed show may still report.
class GiftTestShow : public LQGiftAnimation
{
public:
    static constexpr qint64 kPlayMs = 1000;
    static constexpr qint64 kCloseMs = 200;
    using LQGiftAnimation::LQGiftAnimation;

    void setupAnimationModel(const LQGiftAnimationModel::Ptr &model) override
    {
        LQGiftAnimation::setupAnimationModel(model);
        addGiftLabel();
    }
    void startGiftAnimation() override
    {
        LQGiftAnimation::startGiftAnimation();
        ++starts;
        std::weak_ptr<GiftTestShow> weak
            = std::static_pointer_cast<GiftTestShow>(shared_from_this());
        m_play = platform::RunLoop::main().after(kPlayMs, [weak] {
            if (auto self = weak.lock())
                self->endGiftAnimation();
        });
    }
    void endGiftAnimation() override
    {
        LQGiftAnimation::endGiftAnimation();
        // Holds itself like an animation completion would.
        auto self = std::static_pointer_cast<GiftTestShow>(shared_from_this());
        platform::RunLoop::main()
            .after(kCloseMs,
                [self] {
                    if (self->didEndAnimation)
                        self->didEndAnimation();
                })
            .detach();
    }
    void removeGiftAnimation() override
    {
        LQGiftAnimation::removeGiftAnimation();
        m_play.cancel();
        removed = true;
    }
    int starts = 0;
    bool removed = false;

private:
    platform::TimerHandle m_play;
};

// A fresh centre on a window, with the test shows registered for types 1 to 6.
class GiftCenterTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LQCacheDataShare::resetShareStore();
        installCatalogue();
        for (int type = LQGiftAnimation::Ring; type <= LQGiftAnimation::Wine; ++type)
            LQGiftAnimation::registerAnimationType(
                type, [](const QRectF &frame) { return std::make_shared<GiftTestShow>(frame); });
        LQGiftCenter::resetShareGiftCenter();
        centre = LQGiftCenter::shareGiftCenter();
        layer = add(QRectF(0, 0, 375, 667));
        centre->setBgView(layer);
    }
    void TearDown() override
    {
        LQGiftCenter::resetShareGiftCenter();
        for (int type = LQGiftAnimation::Ring; type <= LQGiftAnimation::Wine; ++type)
            LQGiftAnimation::registerAnimationType(type, {});
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }

    static QVariantMap frame(const QString &from, const QString &gid, int num, const QString &msgId,
        const QString &to = QStringLiteral("9001"))
    {
        QVariantMap body { { "gid", gid }, { "num", num },
            { "touser", QVariantMap { { "uid", to }, { "nickname", "主播" } } } };
        if (!from.isEmpty())
            body.insert("fromuser",
                QVariantMap { { "uid", from }, { "nickname", "用户" + from }, { "level", "3" } });
        if (!msgId.isEmpty())
            body.insert("msgId", msgId);
        return body;
    }
    void send(const QString &from, const QString &gid, int num, const QString &msgId)
    {
        centre->addGiftAnimationWithModel(
            LQGiftAnimationModel::initWithDataDict(frame(from, gid, num, msgId)));
    }
    // Moves the clock and samples every animation at that time.
    void step(qint64 ms)
    {
        advance(ms);
        ui::LayerAnimator::shared().update();
    }
    static QString shownNum(LQGiftNormalAnimation *bubble)
    {
        return bubble && bubble->dataModel ? bubble->dataModel->num : QString();
    }
    GiftTestShow *show() const { return dynamic_cast<GiftTestShow *>(centre->animation()); }

    LQGiftCenter *centre = nullptr;
    std::shared_ptr<ui::View> layer;
};

} // namespace gifttest
