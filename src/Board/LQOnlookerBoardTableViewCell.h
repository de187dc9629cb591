#pragma once

#include "TableViewCell.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQSexAgeButton;

// The row of the onlooker and online board page. The onlooker form shows the
// nickname with its badge above a time line; the online form the nickname
// and badge on the row's middle line. Both show the band of the first ten
// places, the place ("TOP 1" style for the podium), the round head with its
// level frame, and the number with an optional caption. Every fill sets every
// element, so a reused row keeps nothing of its last user.
class LQOnlookerBoardTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "onlookerTableViewCellReuseIdentifier";
    static constexpr qreal kPortraitSide = 60;

    explicit LQOnlookerBoardTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    struct Fill {
        QString rank;
        QString portrait; // image key
        QString nickname;
        QString time; // onlooker form only
        bool tip = false;
        QString number;
        bool isMe = false;
        int sex = 0;
        int age = 0;
        QString uid;
        QString level;
        QString lev;
    };
    void setupOnlookerBoard(const Fill &fill);
    void setupOnlineBoard(const Fill &fill);
    void setupImageWithRange(int place);
    void setupTipMessage(const QString &text);

    // The band picture's name for a place; empty for none.
    static QString bandImageName(int place);

    const QString &uid() const { return m_uid; }
    const QString &bandName() const { return m_bandName; }
    // The head's ring colour; invalid while it has none.
    QColor ringColor() const;
    qreal size() const { return m_size; }
    ui::ImageView &headImage() const { return *m_headImage; }
    ui::Label &rangeLabel() const { return *m_rangeLabel; }
    ui::ImageView &portraitImageView() const { return *m_portraitImageView; }
    ui::ImageView &faceLevelImageView() const { return *m_faceLevelImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    ui::Button &levBtn() const { return *m_levBtn; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    LQSexAgeButton &sexAgeBtn() const { return *m_sexAgeBtn; }
    ui::ImageView &rankImageVIew() const { return *m_rankImageVIew; }
    ui::Label &centralNicknameLabel() const { return *m_centralNicknameLabel; }
    ui::Button &centralLevBtn() const { return *m_centralLevBtn; }
    LQSexAgeButton &centralSexAgeButton() const { return *m_centralSexAgeButton; }
    ui::ImageView &centralRankImageView() const { return *m_centralRankImageView; }
    ui::Label &numberLabel() const { return *m_numberLabel; }
    ui::Label &tipLabel() const { return *m_tipLabel; }

    void layoutSubviews() override;

private:
    void fillCommon(const Fill &fill, bool online);
    void showForm(bool online);
    void placeText(const QString &rank, int place, bool isMe, bool online);
    void fillOnlookerLevel(const QString &level);
    void fillOnlineLevel(const Fill &fill);
    void setLevelIcon(const QString &icon);

    QString m_uid;
    QString m_bandName;
    qreal m_size = 1;
    // Where the place, the level frame and the number are moved from rest.
    QPointF m_rangeShift;
    QPointF m_frameShift;
    qreal m_numberShift = 0;
    qreal m_portraitScale = 1;
    std::shared_ptr<ui::ImageView> m_headImage;
    std::shared_ptr<ui::Label> m_rangeLabel;
    std::shared_ptr<ui::ImageView> m_portraitImageView;
    std::shared_ptr<ui::ImageView> m_faceLevelImageView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::Button> m_levBtn;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<LQSexAgeButton> m_sexAgeBtn;
    std::shared_ptr<ui::ImageView> m_rankImageVIew;
    std::shared_ptr<ui::Label> m_centralNicknameLabel;
    std::shared_ptr<ui::Button> m_centralLevBtn;
    std::shared_ptr<LQSexAgeButton> m_centralSexAgeButton;
    std::shared_ptr<ui::ImageView> m_centralRankImageView;
    std::shared_ptr<ui::Label> m_numberLabel;
    std::shared_ptr<ui::Label> m_tipLabel;
};
