#pragma once

#include "ImageCache.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QDir>
#include <QUuid>

namespace webimagetest
{

// A stand-in image server and a fresh shared loader over its own disk folder;
// restart() makes a new loader over the same folder, as a new run would.
class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        folder = lqtest::dataDir() + "/images-" + QUuid::createUuid().toString(QUuid::Id128);
        restart();
    }
    void TearDown() override
    {
        // Work still running belongs to this test; its results find nothing to land in.
        ui::WorkQueue::named("image_download_queue").waitForDone();
        ui::WorkQueue::named("image_decode_queue").waitForDone();
        ui::WorkQueue::named("image_cut_queue").waitForDone();
        ui::WebImageManager::setShared(nullptr);
        ui::ImageCache::setShared(nullptr);
    }
    void restart()
    {
        cache = std::make_shared<ui::ImageCache>(folder);
        ui::ImageCache::setShared(cache);
        manager = std::make_shared<ui::WebImageManager>(cache);
        ui::WebImageManager::setShared(manager);
    }
    QUrl imageUrl(const QString &key) const { return QUrl(service.httpBase() + "comm/" + key); }
    // Requests the server saw for a path.
    int requestsFor(const QString &path)
    {
        int count = 0;
        for (const StandinHttpRequest &request : service.api().received())
            count += request.path == path;
        return count;
    }

    StandinService service;
    QString folder;
    std::shared_ptr<ui::ImageCache> cache;
    std::shared_ptr<ui::WebImageManager> manager;
};

struct Result {
    bool done = false;
    ui::Image image;
    QString error;
    ui::ImageCacheType type = ui::ImageCacheType::None;
    QUrl url;

    ui::WebImageCompletion completion()
    {
        return [this](const ui::Image &i, const QString &e, ui::ImageCacheType t, const QUrl &u) {
            done = true;
            image = i;
            error = e;
            type = t;
            url = u;
        };
    }
    bool wait()
    {
        return lqtest::waitUntil([this] { return done; });
    }
};

} // namespace webimagetest
