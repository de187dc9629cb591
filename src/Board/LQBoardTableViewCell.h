#pragma once

#include "TableViewCell.h"

#include <QUrl>

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQRoundRectLabel;

// A user's row of a ranking: the place, the face in a ring of the level
// colour with the level icon at its corner, the nickname in that colour with
// its lev badge, and the score ending 16 points from the right edge.
class LQBoardTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "boardCellReuseIdentifier";

    explicit LQBoardTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    struct Row {
        QString rank;
        QString face; // image key
        QString nickname;
        QString score;
        QString uid;
        QString level;
        QString lev;
    };
    void setupWithRow(const Row &row);
    // The place in the dark colour for the signed-in user's own row.
    void setOwnRow(bool own);

    const QString &uid() const { return m_uid; }
    const QUrl &currentUrl() const { return m_currentUrl; }
    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    LQRoundRectLabel &levLabel() const { return *m_levLabel; }
    ui::Label &scoreLabel() const { return *m_scoreLabel; }
    // The ring over the face's edge; invalid while the level has no colour.
    QColor ringColor() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<LQRoundRectLabel> m_levLabel;
    std::shared_ptr<ui::Label> m_scoreLabel;
    std::shared_ptr<ui::View> m_separator;
    QUrl m_currentUrl;
    QString m_uid;
};
