#pragma once

#include "View.h"

class LQNameLevelView;
class LQUserHeaderView;

// The top of the group settings: a member's head picture with its level ring
// over the nickname with a level badge. It shows sample data: the group has
// no service behind it yet.
class LQGroupSettingsTableHeaderView : public ui::View
{
public:
    static inline const QString kSampleNickname = QStringLiteral("耀耀群主");
    static inline const QString kSampleHeadKey = QStringLiteral("face/10001.jpg");

    explicit LQGroupSettingsTableHeaderView(const QRectF &frame);

    LQUserHeaderView &headerView() const { return *m_headerView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }

    void test();

private:
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
};
