#pragma once

#include "TableViewCell.h"

#include <QVariantMap>

class LQSexAgeButton;
namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One friend of another user's list: the round head, the nickname and the
// sex and age badge, from the reply's dictionary.
class LQFriendListTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("friendListCellIdentifier");

    explicit LQFriendListTableViewCell(const QString &reuseIdentifier);

    void setFriend(const QVariantMap &user);

    ui::ImageView &portraitImageView() const { return *m_portraitImageView; }
    ui::Label &nicknameLable() const { return *m_nicknameLable; }
    LQSexAgeButton &sexAgeBtn() const { return *m_sexAgeBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_portraitImageView;
    std::shared_ptr<ui::Label> m_nicknameLable;
    std::shared_ptr<LQSexAgeButton> m_sexAgeBtn;
    std::shared_ptr<ui::View> m_separator;
};
