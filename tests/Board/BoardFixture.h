#pragma once

// The boards against a stand-in service of the test's own, as the seeded
// user 10001 with the user's database open, the service's level table plus
// a white level ("97"), and a window 375 points wide.
#include "LQBaseModel.h"
#include "LQBoardSlots.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQLevelDataModel.h"
#include "LQPluggedParts.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinSessionFixture.h"
#include "Window.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

class BoardTest : public StandinSessionTest
{
protected:
    static constexpr auto kWhiteLevel = "97";

    void SetUp() override
    {
        StandinSessionTest::SetUp();
        ui::Screen::main().reset();
        ui::LayerAnimator::shared().reset();
        // The family board and the followed rooms, as the app plugs them in.
        LQPluggedParts::installBoardParts();
        useAccount("10001");
        window = std::make_shared<ui::Window>();
    }
    void TearDown() override
    {
        window.reset();
        LQBoardSlots::reset();
        StandinSessionTest::TearDown();
    }

    // Signs the user in with the user's own database and the level table.
    void useAccount(const QString &uid)
    {
        restartClient();
        signIn(uid, QStringLiteral("standin-token-") + uid);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        QFile file(lqtest::standinDataDir() + "/config/level.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        LQModelArray entries;
        for (const QVariant &entry :
            QJsonDocument::fromJson(file.readAll()).object().toVariantMap().value("data").toList())
            entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(entry));
        entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(QVariantMap {
            { "level", kWhiteLevel }, { "color", "FFFFFF" }, { "icon", "level/97.png" } }));
        LQCacheDataShare::shareStore()->setLevelModelArray(entries);
        service.api().clearReceived();
    }

    // Waits until path has been answered count times in all, and its reply handled.
    void answered(const QString &path, int count)
    {
        ASSERT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= count; }));
        lqtest::waitUntil([] { return false; }, 150);
        advance(0);
    }

    void show(const ui::View::Ptr &view)
    {
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    void writePicture(ui::View &view, const QString &name)
    {
        view.layoutIfNeeded();
        lqtest::saveSnapshot(ui::snapshot(view, 2), name);
    }

    std::shared_ptr<ui::Window> window;
};
