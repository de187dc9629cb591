#pragma once

#include "LQBoardRowTexts.h"

#include "TableViewCell.h"

#include <QUrl>

namespace ui
{
class ImageView;
class LayoutLabel;
} // namespace ui

// A user's row of a ranking: the place, the face in a ring of the level
// colour with the level icon at its corner, the nickname in that colour with
// its lev badge, and the score ending 16 points from the right edge. A long
// nickname ends in an ellipsis before the score. The texts are laid out into
// the row's LQBoardRowTexts, which a list keeps per row, so a reused cell
// shows a row it has shown before without measuring again.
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
    // What a row's texts show, in which colours.
    struct Shown {
        QString place;
        QString nickname;
        QString lev;
        QString score;
        QColor placeColor;
        QColor nicknameColor;
    };
    // own: the signed-in user's row, whose place is dark.
    static Shown shownFor(const Row &row, bool own);
    // Lays the texts a cell of width shows out into texts (what is laid out
    // there for the same is kept).
    static void layOutTexts(LQBoardRowTexts &texts, const Shown &shown, qreal width);

    // texts: the row's own, kept by the list; without, the cell's, laid out
    // again for each row.
    void setupWithRow(const Row &row, std::shared_ptr<LQBoardRowTexts> texts = nullptr);
    // The place in the dark colour for the signed-in user's own row.
    void setOwnRow(bool own);

    const QString &uid() const { return m_uid; }
    const QUrl &currentUrl() const { return m_currentUrl; }
    ui::LayoutLabel &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::LayoutLabel &nicknameLabel() const { return *m_nicknameLabel; }
    // The round badge and the lev text on it.
    ui::View &levBadge() const { return *m_levBadge; }
    ui::LayoutLabel &levLabel() const { return *m_levLabel; }
    ui::LayoutLabel &scoreLabel() const { return *m_scoreLabel; }
    // The ring over the face's edge; invalid while the level has no colour.
    QColor ringColor() const;

    void layoutSubviews() override;

protected:
    void setNicknameColor(const QColor &color);

private:
    std::shared_ptr<ui::LayoutLabel> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::LayoutLabel> m_nicknameLabel;
    std::shared_ptr<ui::View> m_levBadge;
    std::shared_ptr<ui::LayoutLabel> m_levLabel;
    std::shared_ptr<ui::LayoutLabel> m_scoreLabel;
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<LQBoardRowTexts> m_texts;
    Shown m_shown;
    bool m_own = false;
    QUrl m_currentUrl;
    QString m_uid;
};
