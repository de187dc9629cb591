#pragma once

#include "LQVevOzevAnchorModel.h"
#include "RunLoop.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLiveAnimateImageView;
class LQRadioButton;

// A spare room card: the anchor's ringed head with the level icon and number,
// the nickname in the level colour, sex, age and city, the heat, the room
// picture with the live mark and the introduction. Like the other room cells
// it writes its defaults back into the record.
class LQVevOzevTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kTestReuseId = "cell";
    static constexpr auto kHomeReuseId = "wholeCell";
    static constexpr qreal kSexSpace = 6;
    static constexpr qint64 kRevealDelayMs = 300;
    static constexpr qreal kRevealSec = 0.3;

    explicit LQVevOzevTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kTestReuseId);

    void setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model);
    const std::shared_ptr<LQVevOzevAnchorModel> &model() const { return m_model; }
    // Grows the room picture's cover to the picture's size (no caller yet).
    void addAnimateToImageView();

    // The level entry's colour text of the room on show.
    const QString &color() const { return m_color; }
    // The space before the sex label: none without a city.
    qreal sexSpaceToHeaderView() const { return m_sexSpace; }
    ui::ImageView &userFaceImgView() const { return *m_userFaceImgView; }
    ui::ImageView &levelImg() const { return *m_levelImg; }
    LQRadioButton &levBtn() const { return *m_levBtn; }
    ui::Label &roomName() const { return *m_roomName; }
    ui::Label &userSex() const { return *m_userSex; }
    ui::Label &userAge() const { return *m_userAge; }
    ui::Label &cityName() const { return *m_cityName; }
    ui::Label &hotCount() const { return *m_hotCount; }
    ui::Label &roomIntroduce() const { return *m_roomIntroduce; }
    LQLiveAnimateImageView &isOnline() const { return *m_isOnline; }
    ui::ImageView &roomImgView() const { return *m_roomImgView; }

    void layoutSubviews() override;

private:
    void applyDefaults(LQVevOzevAnchorModel &model);
    void showLevel(const LQVevOzevAnchorModel &model);

    std::shared_ptr<LQVevOzevAnchorModel> m_model;
    QString m_color;
    qreal m_sexSpace = kSexSpace;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::ImageView> m_userFaceImgView;
    std::shared_ptr<ui::ImageView> m_levelImg;
    std::shared_ptr<LQRadioButton> m_levBtn;
    std::shared_ptr<ui::Label> m_roomName;
    std::shared_ptr<ui::Label> m_userSex;
    std::shared_ptr<ui::Label> m_userAge;
    std::shared_ptr<ui::Label> m_cityName;
    std::shared_ptr<ui::Label> m_hotCount;
    std::shared_ptr<ui::Label> m_roomIntroduce;
    std::shared_ptr<LQLiveAnimateImageView> m_isOnline;
    std::shared_ptr<ui::ImageView> m_defaultImageView;
    std::shared_ptr<ui::ImageView> m_roomImgView;
    std::shared_ptr<ui::View> m_shadowView;
    platform::TimerHandle m_revealTimer;
};
