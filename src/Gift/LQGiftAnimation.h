#pragma once

#include "LQGiftAnimationModel.h"
#include "View.h"

#include <QVariantMap>

#include <functional>

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The base of the full-screen gift animations and of the global banner: the
// factory by animation type, the event (or site-wide broadcast) being played,
// the sender strip (face, level badge, "<nickname> 送 <gift>", the count) with
// its count pop, and the life-cycle blocks through which the display centre
// follows it. Subclasses call the base first in every overridden step and
// report didEndAnimation once their own closing has finished; one object may
// be set up and started again for the next event of the same combo.
class LQGiftAnimation : public ui::View
{
public:
    using Ptr = std::shared_ptr<LQGiftAnimation>;
    using Maker = std::function<Ptr(const QRectF &frame)>;
    using Block = std::function<void()>;

    // Types 1 to 6 are the full-screen shows (registered by their classes),
    // 7 the global banner.
    enum Type {
        Ring = 1,
        HighHeel = 2,
        Cupid = 3,
        Lobster = 4,
        RoastPig = 5,
        Wine = 6,
        Global = 7
    };

    // A new animation of the class registered for the type; null for none.
    static Ptr animationWithType(int type, const QRectF &frame);
    static Ptr animationWithType(
        int type, const QRectF &frame, const LQGiftAnimationModel::Ptr &model);
    // The class a type makes; an empty maker removes it (type 7 stays built in).
    static void registerAnimationType(int type, Maker maker);

    explicit LQGiftAnimation(const QRectF &frame = {});

    virtual void setupAnimationModel(const LQGiftAnimationModel::Ptr &model);
    virtual void setupAnimationDict(const QVariantMap &dict);
    virtual void startGiftAnimation();
    virtual void endGiftAnimation();
    virtual void removeGiftAnimation();

    void addGiftLabel() { addGiftLabelWithModel(m_animationModel); }
    void addGiftLabelWithModel(const LQGiftAnimationModel::Ptr &model);
    void addGlobalGiftLabel() { addGlobalGiftLabelWithDict(m_globalAnimationDict); }
    void addGlobalGiftLabelWithDict(const QVariantMap &dict);
    void setupUserinfoLabelView();
    void updateNumberLableWithModel(const LQGiftAnimationModel::Ptr &model, bool animated);
    void showGiftMessageViewWithAnimation(bool animated);
    void dismissGiftMessageViewWithAnimation(bool animated);

    bool isAnimating() const { return m_isAnimating; }
    bool isGiftLabelShow() const { return m_isGiftLabelShow; }
    const LQGiftAnimationModel::Ptr &animationModel() const { return m_animationModel; }
    const QVariantMap &globalAnimationDict() const { return m_globalAnimationDict; }

    ui::ImageView *bgImageView() const { return m_bgImageView.get(); }
    ui::Label *giftMessageLabel() const { return m_giftMessageLabel.get(); }
    ui::ImageView *faceImageView() const { return m_faceImageView.get(); }
    ui::ImageView *levelImageView() const { return m_levelImageView.get(); }
    ui::Label *numberLabel() const { return m_numberLabel.get(); }

    Block willBeginAnimation;
    Block willEndAnimation;
    Block didEndAnimation;

protected:
    void setAnimating(bool animating) { m_isAnimating = animating; }
    void setGiftLabelShow(bool shown) { m_isGiftLabelShow = shown; }
    void clearGlobalAnimationDict() { m_globalAnimationDict.clear(); }

private:
    struct SenderLine;
    SenderLine senderLine(const LQGiftAnimationModel::Ptr &model) const;
    void loadFace(const QString &face, const QString &level, const QString &colorHex);
    void placeStrip(qreal contentWidth, qreal y);
    bool stripOnScreen() const;

    bool m_isAnimating = false;
    bool m_isGiftLabelShow = false;
    LQGiftAnimationModel::Ptr m_animationModel;
    QVariantMap m_globalAnimationDict;
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::Label> m_giftMessageLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_numberLabel;
};
