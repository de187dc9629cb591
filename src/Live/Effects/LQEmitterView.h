#pragma once

#include "AnimationGroup.h"
#include "LQEffectRandom.h"
#include "LQEmitterViewCell.h"
#include "RunLoop.h"

#include <QHash>

#include <list>
#include <vector>

class LQEmitterView;

class LQEmitterViewDelegate
{
public:
    virtual ~LQEmitterViewDelegate() = default;
    // The cell of one launch (normally from the emitter's pool), or none.
    virtual std::shared_ptr<LQEmitterViewCell> cellForEmitterView(LQEmitterView &)
    {
        return nullptr;
    }
};

// Sends cells floating up along curved paths, fading and growing, and back
// into reuse pools. Up to 200 flights are built and then replayed at random;
// a gate spaces out launches that are not forced (retries every 0.5 s).
class LQEmitterView : public ui::View
{
public:
    using CellMaker = std::function<std::shared_ptr<LQEmitterViewCell>()>;
    struct Flight {
        QSizeF size;
        std::shared_ptr<ui::AnimationGroup> animation;
        qreal durationSec = 0;
    };

    static constexpr int kMaxFlights = 200;
    static constexpr qreal kRetrySec = 0.5;
    static constexpr qreal kReturnDelaySec = 0.35;
    static constexpr qreal kScaleDurationSec = 4.0;

    explicit LQEmitterView(const QRectF &frame = {}, LQEffectRandom random = {});
    ~LQEmitterView() override;

    // The first maker registered for an identifier stays.
    void regisetCellWithName(CellMaker maker, const QString &identifier);
    std::shared_ptr<LQEmitterViewCell> cellForIdentifier(const QString &identifier);
    void putCell(const std::shared_ptr<LQEmitterViewCell> &cell, const QString &identifier);

    void emitterLaunchCellForced(bool forced);
    // Empties the pools; flights in the air return to them when they end.
    void cleanEmitterView();

    LQEmitterViewDelegate *delegate = nullptr; // the owner clears it

    // These shape flights built afterwards; cached flights keep their own.
    qreal duration = 1.0;
    qreal durationRange = 1.0;
    qreal horizontalOffsetRange = 0;
    QPointF launchPoint;
    QPointF launchPointRange;
    quint64 recieveLength = 0; // the end points' horizontal extent
    qreal intervalTime = 0; // how long a launch keeps the gate closed; 0: never
    QSizeF cellSize;

    bool shouldLaunch() const { return m_shouldLaunch; }
    const std::vector<Flight> &animationSet() const { return m_animationSet; }
    int idleCount(const QString &identifier) const;
    int waitingCount() const { return int(m_waiting.size()); }
    // Cells flying or waiting for the gate.
    int launchedCount() const { return int(m_waiting.size() + m_flying.size()); }

    View *hitTest(const QPointF &point, const ui::Event *event) override;

private:
    struct Pending {
        std::shared_ptr<LQEmitterViewCell> cell;
        Flight flight;
        platform::TimerHandle timer;
    };

    using ui::View::draw;
    qreal draw(qreal range);
    qreal spread(qreal range) { return draw(range) - range / 2; }
    Flight makeFlight(LQEmitterViewCell &cell);
    void launchCell(
        const std::shared_ptr<LQEmitterViewCell> &cell, const Flight &flight, bool forced);
    void deferLaunch(const std::shared_ptr<LQEmitterViewCell> &cell, const Flight &flight);
    void launchWithTimer(std::list<Pending>::iterator pending);
    void putCellInReusePoolWhenAnimationFinish(std::list<Pending>::iterator flying);

    LQEffectRandom m_random;
    bool m_shouldLaunch = true;
    QHash<QString, std::vector<std::shared_ptr<LQEmitterViewCell>>> m_reusePoolDict;
    QHash<QString, CellMaker> m_reuseClassNameDict;
    std::vector<Flight> m_animationSet;
    std::list<Pending> m_waiting;
    std::list<Pending> m_flying;
    platform::TimerHandle m_gateTimer;
};
