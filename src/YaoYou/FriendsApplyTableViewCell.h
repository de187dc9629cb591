/*
 * Declares a table row that shows one friend application and reports a tap on its accept button.
 * The owner sets acceptBtnClick and passes a model to setModel; the callback gets the cell back,
 * so model() tells which application was accepted.
 */
#pragma once

#include "LQFriendApplyModel.h"
#include "TableViewCell.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui
class LQNameLevelView;
class LQUserHeaderView;

// One friend application: the applicant's head, name with level badge and
// reason, and "接受" while the application is open (state "1"), else the
// accepted mark.
class FriendsApplyTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("cell");

    explicit FriendsApplyTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQFriendApplyModel> &model);
    const std::shared_ptr<LQFriendApplyModel> &model() const { return m_model; }
    // The state is parsed as a number, so text that is no number reads as 0 and counts as not
    // open, like every state other than 1.
    static bool isOpen(const LQFriendApplyModel &model) { return model.state.toInt() == 1; }

    std::function<void(FriendsApplyTableViewCell &cell)> acceptBtnClick;

    // The cell keeps ownership: these raw pointers must not be used after it is gone.
    LQUserHeaderView *userHeaderView() const { return m_userHeaderView.get(); }
    LQNameLevelView *nameLevelView() const { return m_nameLevelView.get(); }
    ui::Label *reasonLabel() const { return m_reasonLabel.get(); }
    ui::Button *acceptBtn() const { return m_acceptBtn.get(); }
    ui::Label *agreedLabel() const { return m_agreedLabel.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQFriendApplyModel> m_model;
    std::shared_ptr<LQUserHeaderView> m_userHeaderView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_reasonLabel;
    std::shared_ptr<ui::Button> m_acceptBtn;
    std::shared_ptr<ui::Label> m_agreedLabel;
    std::shared_ptr<ui::View> m_separator;
};
