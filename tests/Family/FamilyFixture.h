#pragma once

// The families against the stand-in, as the seeded user 10001, with the
// boards' level table plus a lower-case white level ("96"); level "99" is in
// no table.
#include "BoardFixture.h"

#include "LQBoardHttpHelper.h"
#include "LQVevOzevDBOperate.h"
#include "RunLoop.h"
#include "StandinApi.h"
#include "StandinFamilies.h"

class FamilyTest : public BoardTest
{
protected:
    static constexpr auto kRankPath = "family/familyrank.html";
    static constexpr auto kDetailPath = "family/familydetail.html";

    void SetUp() override
    {
        BoardTest::SetUp();
        LQModelArray levels = LQCacheDataShare::shareStore()->levelModelArray();
        levels.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(
            QVariantMap { { "level", "96" }, { "color", "ffffff" }, { "icon", "level/96.png" } }));
        LQCacheDataShare::shareStore()->setLevelModelArray(levels);
    }

    // The path answers this reply (code 1 added) from now on.
    void answerWith(const QString &path, const QVariantMap &reply)
    {
        service.api().addHandler(path, [reply](const StandinHttpRequest &) {
            QVariantMap answer = reply;
            answer.insert("code", 1);
            return answer;
        });
    }

    static QString storedBoard()
    {
        return LQVevOzevDBOperate::selectBoardJSONStringWithBoardName("BoardTypeFamilyThisWeak");
    }
};
