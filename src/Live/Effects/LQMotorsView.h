#pragma once

#include "Guard.h"
#include "ImageView.h"
#include "LQMotorsTipText.h"
#include "Label.h"

#include <QVariantMap>

#include <functional>

// A vehicle arrival over the room: the car with its sparkles drives in from
// the left above the announcement strip, rolls a little, and both leave to
// the right (3.4 s); then the banner removes itself and reports its end. A
// tap on the strip reports the arriving user's uid.
class LQMotorsView : public ui::View
{
public:
    static constexpr qreal kStripHeightPt = 25;
    static constexpr qreal kCarWidthPt = 120;
    static constexpr qreal kStripRestXPt = 18;
    static constexpr qreal kEntranceSec = 3.4;

    explicit LQMotorsView(const QRectF &frame);
    ~LQMotorsView() override;

    void setupMotorsViewWithTipDict(const QVariantMap &tip, const QString &uid,
        const QString &motorImageUrl,
        const LQMotorsTipContext &context = LQMotorsTipContext::current());
    void startEnterAnimation();
    // Cancels the entrance; a stopped banner never reports its end.
    void stopAnimation();

    std::function<void(LQMotorsView &)> animationDidEnd;
    std::function<void(const QString &uid)> tapContentHandler;

    bool isAnimating() const { return m_isAnimating; }
    const QString &uid() const { return m_uid; }
    ui::View &contentView() const { return *m_contentView; }
    ui::ImageView &bgImageView() const { return *m_bgImageView; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    ui::View &carView() const { return *m_carView; }
    ui::ImageView &carImageView() const { return *m_carImageView; }
    ui::ImageView &starImageView() const { return *m_starImageView; }

private:
    void initContentLabel();
    void initCarView();
    void cancelAnimations();
    // Runs the next step only while this entrance is the current one.
    std::function<void(bool)> then(std::function<void()> step);
    void enterCarStep();
    void rollStep();
    void leaveStep();
    void finish();

    std::shared_ptr<ui::View> m_contentView;
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::View> m_carView;
    std::shared_ptr<ui::ImageView> m_carImageView;
    std::shared_ptr<ui::ImageView> m_starImageView;
    bool m_isAnimating = false;
    QString m_uid;
    int m_entrance = 0; // bumped by every start and stop
    platform::Guard m_guard;
};
