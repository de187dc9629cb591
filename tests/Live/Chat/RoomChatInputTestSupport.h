#pragma once

#include "Button.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "LQButton.h"
#include "LQChatEmotionView.h"
#include "LQChatInputTipView.h"
#include "LQDialogView.h"
#include "LQEmotionCollectionViewCell.h"
#include "LQExpressionDataModel.h"
#include "LQPhotoCollectionViewCell.h"
#include "LQRoomChatInputView.h"
#include "LQTextView.h"
#include "PanelsTestSupport.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"

#include <QPainter>

namespace roominputtest
{

inline constexpr qreal kAreaHeight = 60;

// Emotion pictures drawn here: a yellow face with the emotion's name.
inline QImage roomEmotionPicture(const QString &key)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xff, 0xd2, 0x3c));
    p.setPen(QPen(QColor(0xe0, 0x9a, 0x10), 2));
    p.drawEllipse(QRectF(4, 4, 52, 52));
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, key.section('/', 1).section('.', 0, 0));
    return image;
}

// A room screen on the hand clock with the input area along its bottom
// edge, a three-emotion catalogue and an album of four photos.
class RoomChatInputTest : public panelstest::PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ui::Keyboard::shared().reset();
        for (int i = 0; i < 4; ++i)
            photos << album->add(QSize(120, 120), albumtest::AlbumFolder::colorOf(i));
        LQModelArray emotions;
        for (const char *name : { "微笑", "大笑", "哭" }) {
            auto emotion = std::make_shared<LQExpressionDataModel>();
            emotion->epid = QString::number(emotions.size() + 1);
            emotion->epname = QString::fromUtf8(name);
            emotion->reskey = QStringLiteral("emotion/%1.png").arg(emotion->epname);
            emotions << emotion;
        }
        LQCacheDataShare::shareStore()->setExpressionModelArray(emotions);
        savedEmotionLoader = LQChatEmotionView::emotionLoader();
        savedEmotionImages = LQEmotionCollectionViewCell::imageLoader();
        LQChatEmotionView::emotionLoader() = [emotions](LQCommonCacheOperate::Lists ok,
                                                 LQCommonCacheOperate::Failure) { ok(emotions); };
        LQEmotionCollectionViewCell::imageLoader()
            = [](ui::ImageView &, const QString &key, ui::WebImageCompletion done) {
                  done(ui::Image(roomEmotionPicture(key)), {}, ui::ImageCacheType::Memory, QUrl());
              };
        root->view()->setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
        area
            = std::make_shared<LQRoomChatInputView>(QRectF(0, 667 - kAreaHeight, 375, kAreaHeight));
        root->view()->addSubview(area);
        settle();
    }
    void TearDown() override
    {
        LQChatInputTipView::shareTipView().setIsShow(false);
        ui::Keyboard::shared().reset();
        area.reset();
        LQChatEmotionView::emotionLoader() = savedEmotionLoader;
        LQEmotionCollectionViewCell::imageLoader() = savedEmotionImages;
        PanelTest::TearDown();
    }
    ui::Button &tool(int type) const { return *area->chatToolView().buttonOfType(type); }
    void tapTool(int type)
    {
        tapView(tool(type));
        settle();
    }
    LQTextView &field() const { return area->chatTextView().textView(); }
    void keep(const QString &name) { lqtest::saveSnapshot(ui::snapshot(*window, 2), name); }

    QStringList photos; // asset URLs, oldest first
    std::shared_ptr<LQRoomChatInputView> area;
    LQChatEmotionView::Loader savedEmotionLoader;
    LQEmotionCollectionViewCell::Loader savedEmotionImages;
};

} // namespace roominputtest
