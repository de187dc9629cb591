#pragma once

#include "LQOfficialCardCell.h"

class LQOfficialItemLinesView;

// Types 0, 10, 11 (and any type that is not a number): title, the server's
// time text, the content, then one line per item (name, value in its colour).
class LQOfficialMultiLineTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQOfficialMultiLineTableViewCell");
    static constexpr qreal kFixedHeight = 119;

    explicit LQOfficialMultiLineTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(28 x items + 119 + the content's height).
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    LQOfficialItemLinesView &tableView() const { return *m_tableView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<LQOfficialItemLinesView> m_tableView;
};
