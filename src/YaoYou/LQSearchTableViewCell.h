#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQLikeVevOzevModel.h"
#include "LQSearchSingleChatModel.h"
#include "TableViewCell.h"

namespace ui
{
class AttributedString;
class ImageView;
class Label;
} // namespace ui

// One hit of the local search: a friend (name and number), a chat record
// (name and the message) or a followed room (its picture and name). The
// keyword's first literal, case-sensitive occurrence is drawn dark; set the
// keyword before the record.
class LQSearchTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("searchCell");
    static const QColor kHighlight;

    explicit LQSearchTableViewCell(const QString &reuseIdentifier);

    // text with the first occurrence of keyword in the highlight colour.
    static ui::AttributedString highlighted(
        const QString &text, const QString &keyword, const QColor &colour);

    void setKeyword(const QString &keyword) { m_keyword = keyword; }
    void setFriendModel(const std::shared_ptr<LQFriendInfosTableModel> &model);
    void setChatModel(const std::shared_ptr<LQSearchSingleChatModel> &model);
    void setLikeVevOzevModel(const std::shared_ptr<LQLikeVevOzevModel> &model);
    void setHeadPicShape(int shape);

    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }

    void layoutSubviews() override;

private:
    void showPerson(
        const QString &face, const QString &name, bool nameHighlighted, const QString &content);

    QString m_keyword;
    int m_headPicShape = 0;
    std::shared_ptr<ui::ImageView> m_headPicImageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_roomNameLabel;
};
