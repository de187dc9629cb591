#pragma once

#include "LQBaseSettingTableViewController.h"
#include "LQThirdPartyAccountModel.h"
#include "LQUserInfosModel.h"

#include <QList>

// "设置": account security, the alert switches, about and sign-out. The rows
// fill in once the user's details and bound accounts have both arrived.
class LQSettingViewController : public LQBaseSettingTableViewController
{
public:
    static inline const QString kSoundKey = QStringLiteral("SettingSoundSwitchBool");
    static inline const QString kVibrateKey = QStringLiteral("SettingVibrateSwitchBool");
    static inline const QString kLaunchSoundKey = QStringLiteral("SettingLaunchSoundSwitchBool");
    static inline const QString kProductName = QStringLiteral("耀耀");

    LQSettingViewController();
    ~LQSettingViewController() override;

    void setGroups();
    void getDataSource();
    void updateSettingTable();
    void doBindingThirdPartyWithTag(int tag);

    const std::shared_ptr<LQUserInfosModel> &userInfoModel() const { return m_userInfoModel; }
    const QList<std::shared_ptr<LQThirdPartyAccountModel>> &accountArray() const
    {
        return m_accountArray;
    }
    // The binding page's address for the loaded user (uid and token as
    // escaped query items).
    QString phoneBindingAddress() const;

protected:
    void viewDidLoad() override;

private:
    void onPhoneRow();
    void onPasswordRow();
    void onSignOutRow();
    void signOut();
    void pushPage(std::shared_ptr<ui::ViewController> page);
    bool hasPhone() const;
    // Wraps a row action so that it holds this screen weakly.
    std::function<void(LQCustomSettingItem &)> weakly(void (LQSettingViewController::*action)());

    std::shared_ptr<LQUserInfosModel> m_userInfoModel;
    QList<std::shared_ptr<LQThirdPartyAccountModel>> m_accountArray;
    // The rows the loading fills in; the binding group and the launch-sound
    // switch are built but never shown.
    LQCustomSettingItem::Ptr m_numberItem;
    LQCustomSettingItem::Ptr m_phoneItem;
    LQCustomSettingItem::Ptr m_versionItem;
    LQCustomSettingItem::Ptr m_bindingItem;
    LQCustomSettingItem::Ptr m_launchSoundItem;
    LQCustomSettingGroup::Ptr m_bindingGroup;
};
