#pragma once

#include "View.h"

#include <QString>

#include <functional>
#include <memory>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQRoundRectLabel;

// The family board's head: the top family (logo, name, host, the host's
// level and its change of place) over the switch between this week and last
// week. A tap on the family hands its id and name on; a cleared head hands
// nothing.
class LQVevOzevFamilyHeadView : public ui::View
{
public:
    enum Type { ThisWeek = 0, LastWeek = 1 };
    static constexpr int kLastWeekTag = 10;
    static constexpr int kThisWeekTag = 11;

    explicit LQVevOzevFamilyHeadView(const QRectF &frame = {});

    int currentType() const { return m_currentType; }
    // 0 selects this week's button, 1 last week's; other values leave them.
    void setCurrentType(int type);
    const QString &fid() const { return m_fid; }
    const QString &fname() const { return m_fname; }

    // Both week buttons: the selected one does nothing.
    void onClickSubTypeBtn(ui::Button &button);
    void onTapFamilyView();
    void setupHeadViewWithLogo(const QString &logo, const QString &familyName,
        const QString &familyHost, const QString &hostLevel, const QString &hostLev,
        const QString &score, const QString &fid);
    void clearHeadView();

    std::function<void(int type)> subTypeClickHandler;
    std::function<void(const QString &fid, const QString &fname)> familyViewClickHandler;

    ui::ImageView &familyImageView() const { return *m_familyImageView; }
    ui::Label &familyNameLabel() const { return *m_familyNameLabel; }
    ui::Label &familyHostLabel() const { return *m_familyHostLabel; }
    LQRoundRectLabel &levLabel() const { return *m_levLabel; }
    ui::Button &rankBtn() const { return *m_rankBtn; }
    ui::Button &thisWeekBtn() const { return *m_thisWeekBtn; }
    ui::Button &lastWeekBtn() const { return *m_lastWeekBtn; }
    ui::View &familyArea() const { return *m_familyArea; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeWeekButton(const QString &title, int tag);

    int m_currentType = ThisWeek;
    QString m_fid;
    QString m_fname;
    std::shared_ptr<ui::View> m_familyArea;
    std::shared_ptr<ui::ImageView> m_familyImageView;
    std::shared_ptr<ui::Label> m_familyNameLabel;
    std::shared_ptr<ui::Label> m_familyHostLabel;
    std::shared_ptr<LQRoundRectLabel> m_levLabel;
    std::shared_ptr<ui::Button> m_rankBtn;
    std::shared_ptr<ui::Button> m_thisWeekBtn;
    std::shared_ptr<ui::Button> m_lastWeekBtn;
};
