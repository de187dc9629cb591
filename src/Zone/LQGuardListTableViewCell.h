#pragma once

#include "LQZoneGuardModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLabel;
class LQNameLevelView;
class LQUserHeaderView;

// One guarded user: the place, the head, the name, the benefactor or guard
// mark and the outlined figure.
class LQGuardListTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQGuardListTableViewCell");

    explicit LQGuardListTableViewCell(const QString &reuseIdentifier);

    void setData(const std::shared_ptr<LQZoneGuardModel> &model, int index);
    // The mark of a flag: "1" benefactor, "2" guard, anything else none.
    static QString flagImageName(const QString &flag);

    ui::Label *indexLabel() const { return m_indexLabel.get(); }
    LQNameLevelView *nameLevelView() const { return m_nameLevelView.get(); }
    ui::ImageView *flagImageVIew() const { return m_flagImageVIew.get(); }
    LQLabel *numLabel() const { return m_numLabel.get(); }
    QString flagImage() const { return m_flagImage; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_indexLabel;
    std::shared_ptr<LQUserHeaderView> m_userHeaderView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::ImageView> m_flagImageVIew;
    std::shared_ptr<LQLabel> m_numLabel;
    QString m_flagImage;
};
