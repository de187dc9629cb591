#pragma once

#include "AttributedString.h"
#include "LQBulletsCell.h"

#include <optional>
#include <vector>

// Bullet lines crossing the layer in lanes 44 points apart, lowest lane
// first; when every lane is busy the oldest bullet is cut short and its lane
// passes to the new one. Every bullet crosses in the same time.
class LQBulletsView : public ui::View
{
public:
    static constexpr qreal kLaneStepPt = 44;
    static constexpr qreal kFontPt = 18;

    explicit LQBulletsView(const QRectF &frame = {});

    // A missing text launches nothing.
    void launchBulletWithAttrString(const std::optional<ui::AttributedString> &text);

    qreal duration = 8.0;
    int numberOfLine = 4;
    int alignment = 0; // 0: right to left; otherwise left to right

    const std::vector<std::shared_ptr<LQBulletsCell>> &bulletCellArr() const
    {
        return m_bulletCellArr;
    }
    // The tops of the free lanes, lowest lane first; built once, at first use.
    const std::vector<qreal> &yPositionArr();

private:
    void bulletLanded(const std::shared_ptr<LQBulletsCell> &bullet);

    std::vector<std::shared_ptr<LQBulletsCell>> m_bulletCellArr;
    std::vector<qreal> m_yPositionArr;
    bool m_lanesMade = false;
};
