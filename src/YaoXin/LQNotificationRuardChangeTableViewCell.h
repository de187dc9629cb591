#pragma once

#include "LQOfficialCardCell.h"

class LQOfficialItemLinesView;

// Type 6, a guard change: the title and one line per item, each "name" with
// the span its "cont" marks ("a-b") in its "color"; a bad mark leaves the
// line plain.
class LQNotificationRuardChangeTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationRuardChangeTableViewCell");
    static constexpr qreal kFixedHeight = 87;

    explicit LQNotificationRuardChangeTableViewCell(const QString &reuseIdentifier = kReuseId);
    // 28 x items + 87.
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    LQOfficialItemLinesView &tableView() const { return *m_tableView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LQOfficialItemLinesView> m_tableView;
};
