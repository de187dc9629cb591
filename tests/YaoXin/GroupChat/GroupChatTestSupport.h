#pragma once

#include "PanelsTestSupport.h"
#include "SnapshotSupport.h"

#include "ImageCache.h"
#include "LQExpressionDataModel.h"
#include "LQGroupChatModel.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQRedPacketServices.h"
#include "LQRouter.h"
#include "LQSingleChatScreenServices.h"
#include "WebImageManager.h"

#include <QPainter>

namespace groupchattest
{

// A picture a cell finds in the image cache under its key, so it shows at once.
inline void cachePicture(const QString &key, const QColor &colour, const QString &text)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, 40, 40), 12, 12);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, text);
    p.end();
    ui::ImageCache::shared()->storeImage(ui::Image(image, 2),
        ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString(key)), false);
}

inline std::shared_ptr<LQGroupChatModel> groupMessage(
    const QString &nickname, const QString &level, const QString &content)
{
    auto model = std::make_shared<LQGroupChatModel>();
    model->nickname = nickname;
    model->level = level;
    model->content = content;
    return model;
}

// A key window with a screen to present from, an album, an emotion catalogue
// ("微笑", "大笑", "生气") and a level table (levels 12 and 20), their
// pictures in the cache.
class GroupChatTest : public panelstest::PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The send screen, as the app installs it.
        LQRedPacketServices::install();
        LQModelArray emotions;
        const std::tuple<const char *, QString, QColor, QString> catalogue[] = {
            { "1", QStringLiteral("微笑"), QColor(0xF5, 0xA6, 0x23), QStringLiteral("笑") },
            { "2", QStringLiteral("大笑"), QColor(0xE8, 0x5D, 0x75), QStringLiteral("乐") },
            { "3", QStringLiteral("生气"), QColor(0xD0, 0x3A, 0x2F), QStringLiteral("怒") },
        };
        for (const auto &[id, name, colour, glyph] : catalogue) {
            auto emotion = std::make_shared<LQExpressionDataModel>();
            emotion->epid = id;
            emotion->epname = name;
            emotion->reskey = QStringLiteral("emotion/%1.png").arg(id);
            cachePicture(emotion->reskey, colour, glyph);
            emotions.push_back(emotion);
        }
        LQCacheDataShare::shareStore()->setExpressionModelArray(emotions);
        LQModelArray levels;
        for (const QString &level : { QStringLiteral("12"), QStringLiteral("20") }) {
            auto entry = std::make_shared<LQLevelDataModel>();
            entry->level = level;
            entry->icon = QStringLiteral("level/%1.png").arg(level);
            entry->color = QStringLiteral("#333333");
            cachePicture(entry->icon, QColor(0x3D, 0x8B, 0xFF), level);
            levels.push_back(entry);
        }
        LQCacheDataShare::shareStore()->setLevelModelArray(levels);
    }
    // The picture for a person to look at (LQ_SNAPSHOT_DIR).
    static void snap(ui::View &view, const QString &name)
    {
        lqtest::saveSnapshot(ui::snapshot(view, 2), name);
    }
    void TearDown() override
    {
        LQRouter::reset();
        LQSingleChatScreenServices::reset();
        PanelTest::TearDown();
    }
};

} // namespace groupchattest
