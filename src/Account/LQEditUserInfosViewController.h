#pragma once

#include "LQBaseSettingTableViewController.h"
#include "LQUserInfosModel.h"

#include <QImage>

#include <memory>

// "编辑资料": head, nickname, sex, birthday and area of the own profile, one
// field per request. The rows show the shared user record itself, so a
// written field is seen by every reader; each redraw posts "UserInfosUpdate".
class LQEditUserInfosViewController : public LQBaseSettingTableViewController
{
public:
    // The profile field types of updateUserInfoWithType.
    enum FieldType { Area = 0, Birthday = 1 };
    // Width and height of a head picture may differ by this much.
    static constexpr qreal kSquareTolerance = 5.0;
    static inline const QString kNotSquare = QStringLiteral("请调整正方形图片上传");
    static inline const QString kMale = QStringLiteral("帅哥");
    static inline const QString kFemale = QStringLiteral("美女");

    LQEditUserInfosViewController();
    ~LQEditUserInfosViewController() override;

    void setGroups();
    void updateUserInfoData();
    void submitEditUserInfoWithType(int type, const QString &info);
    // What the head picker hands back: a square-enough picture is reduced and
    // uploaded, anything else refused with a toast.
    void didPickHeadImage(bool success, const QImage &image);

    const std::shared_ptr<LQUserInfosModel> &userInfoModel() const { return m_userInfoModel; }
    const LQCustomSettingItem::Ptr &item1() const { return m_item1; }
    const LQCustomSettingItem::Ptr &item2() const { return m_item2; }
    const LQCustomSettingItem::Ptr &item3() const { return m_item3; }
    const LQCustomSettingItem::Ptr &item4() const { return m_item4; }
    const LQCustomSettingItem::Ptr &item5() const { return m_item5; }

protected:
    void viewDidLoad() override;

private:
    void onHeadRow();
    void onNicknameRow();
    void onSexRow();
    void onBirthdayRow();
    void onAreaRow();
    void chooseSex(int updated, int index);
    int recordSex() const;
    std::function<void(LQCustomSettingItem &)> weakly(
        void (LQEditUserInfosViewController::*action)());
    std::shared_ptr<LQEditUserInfosViewController> self();

    std::shared_ptr<LQUserInfosModel> m_userInfoModel;
    LQCustomSettingItem::Ptr m_item1;
    LQCustomSettingItem::Ptr m_item2;
    LQCustomSettingItem::Ptr m_item3;
    LQCustomSettingItem::Ptr m_item4;
    LQCustomSettingItem::Ptr m_item5;
};
