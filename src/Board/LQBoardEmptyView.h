#pragma once

#include "View.h"

namespace ui
{
class Label;
}

// What the guard board shows below its header while nobody guards the user.
class LQBoardEmptyView : public ui::View
{
public:
    static constexpr int kTag = 1021;
    static inline const QString kText = QStringLiteral("还没有人守护TA，快去占领吧！");

    explicit LQBoardEmptyView(const QRectF &frame);

    ui::Label &textLabel() const { return *m_textLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_textLabel;
};
