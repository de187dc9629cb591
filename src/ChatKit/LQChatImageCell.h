#pragma once

#include "ImageView.h"
#include "LQChatBaseCell.h"
#include "LQNotificationObserver.h"
#include "Label.h"
#include "WebImageTypes.h"

#include <optional>

namespace ui
{
class ScrollView;
}

// A picture message: a bubble sized to the picture by fixed rules, the user's
// own upload shown as a dark band rising with a percentage (followed through
// notifications matched by message id), and a full-screen view on tap.
class LQChatImageCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellImageReuseIdentifier";
    static constexpr qreal kBubbleHeight = 150;

    // Loads a chat picture by its server key into a view; replaceable in tests.
    using Loader = std::function<void(ui::ImageView &, const QString &key, ui::WebImageCompletion)>;
    static Loader &chatImageLoader();
    // Reads an album asset URL; replaceable in tests (not in the album: a null image).
    static std::function<ui::Image(const QString &address)> &albumLoader();

    // Bubble width for a picture; none for a picture with a zero side.
    static std::optional<qreal> bubbleWidthForImageSize(const QSizeF &size);
    // The key as path text under the chat-picture base: "?", "#", "%" escaped;
    // none for a key with a scheme or a "." or ".." segment.
    static std::optional<QString> safeChatImageKey(const QString &key);

    explicit LQChatImageCell(const QString &reuseIdentifier = kReuseIdentifier);

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void setupCellWithSingleChatModel(
        std::shared_ptr<LQSingleChatMessageModel> model, const ui::Image &image);
    // A room line of pictures: the bubble below the sender's name; without a
    // picture a 150-point placeholder.
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model, const ui::Image &image);
    void setupImage(const ui::Image &image);
    void setProgress(double progress);
    void showProgress();
    void hideProgress();
    void setIsFail(bool fail) override;
    void layoutSubviews() override;
    void showLongFullImage(const ui::Image &image);

    ui::View &background() { return *m_background; }
    ui::ImageView &messageImage() { return *m_image; }
    ui::View &progressView() { return *m_progressView; }
    ui::Label &progressLabel() { return *m_progressLabel; }
    const ui::Image &currentImage() const { return m_currentImage; }
    double progress() const { return m_progress; }
    ui::ScrollView *fullScreenScrollView() const { return m_fullScreen.get(); }

protected:
    void onClickFailTipButton() override;

private:
    bool matches(const QString &id) const;
    void placeFailMark();
    void startLoads(const std::shared_ptr<LQSingleChatMessageModel> &model);
    void dismissFullScreen();

    std::shared_ptr<ui::View> m_background;
    std::shared_ptr<ui::ImageView> m_image;
    std::shared_ptr<ui::View> m_progressView;
    std::shared_ptr<ui::Label> m_progressLabel;
    ui::Image m_currentImage;
    double m_progress = 0;
    std::shared_ptr<ui::ScrollView> m_fullScreen;
    std::shared_ptr<ui::ImageView> m_fullScreenImageView;
    QRectF m_cellFrame;
    std::shared_ptr<int> m_guard = std::make_shared<int>(0);
    LQNotificationObserver m_observer;
};
