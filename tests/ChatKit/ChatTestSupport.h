/*
 * Gives the chat cell tests a common starting state, a way to build messages, and a delegate that
 * writes down what it is told. The share store is process-wide, so the fixture empties it and
 * fills it again before a test and empties it afterwards. Tests build a message from a field map,
 * hand it to a cell and then read the recorder, whose preset answer lets them steer the cells'
 * questions.
 */
#pragma once

#include "UiTestSupport.h"

#include "LQCacheDataShare.h"
#include "LQChatBaseCellDelegate.h"
#include "LQChatTextLayoutCache.h"
#include "LQExpressionDataModel.h"
#include "LQSingleChatMessageModel.h"
#include "LQUserInfosModel.h"

namespace chattest
{

inline const QString kOwnUid = QStringLiteral("100");
inline const QString kPeerUid = QStringLiteral("42");

// A signed-in user and an emotion catalogue, on the hand clock.
class ChatTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Shared across tests in one process, so layouts from an earlier test would otherwise
        // still be there.
        LQChatTextLayoutCache::shared().clear();
        // Reset comes before the fill below, since it would wipe the user and the emotion again.
        LQCacheDataShare::resetShareStore();
        auto user = std::make_shared<LQUserInfosModel>();
        user->uid = kOwnUid;
        LQCacheDataShare::shareStore()->setUserDetailInfo(user);
        auto smile = std::make_shared<LQExpressionDataModel>();
        smile->epid = "1";
        smile->epname = QStringLiteral("微笑");
        smile->reskey = "emotion/smile.png";
        LQCacheDataShare::shareStore()->setExpressionModelArray({ smile });
    }
    void TearDown() override
    {
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }
};

// Fields go in through the model's dictionary setter, so tests name them by string key.
inline std::shared_ptr<LQSingleChatMessageModel> message(const QVariantMap &fields)
{
    auto model = std::make_shared<LQSingleChatMessageModel>();
    model->setValueWithDict(fields);
    return model;
}

// Writes down what the cells report.
class RecordingDelegate : public LQChatBaseCellDelegate
{
public:
    QStringList calls;
    // Returned by both fail-button callbacks; left empty, it stands for a delegate that gives no
    // decision.
    std::optional<bool> answer;
    std::vector<std::shared_ptr<LQSingleChatMessageModel>> loaded;

    void didSelectLinkWithURL(LQChatBaseCell &, const QUrl &url) override
    {
        calls << "link " + url.toString();
    }
    void didFinishLodingImage(LQChatBaseCell &, const ui::Image &,
        const std::shared_ptr<LQSingleChatMessageModel> &model) override
    {
        loaded.push_back(model);
    }
    void didEnterRoom(LQChatBaseCell &, const QString &roomId) override
    {
        calls << "enter " + roomId;
    }
    std::optional<bool> cellDidClickFailBtnIsAllowToHide(LQChatBaseCell &) override
    {
        calls << "image fail";
        return answer;
    }
    void celldidClickCancleBlack(LQChatBaseCell &) override { calls << "cancel black"; }
    std::optional<bool> cellDidClickTextIsFailBtn(LQChatBaseCell &) override
    {
        calls << "text fail";
        return answer;
    }
    void cellClickPrivateLiveCell(LQChatBaseCell &) override { calls << "private live"; }
};

} // namespace chattest
