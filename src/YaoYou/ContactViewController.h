#pragma once

#include "ContactModel.h"
#include "Guard.h"
#include "LQBaseViewController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>
#include <QStringList>

class LQButton;
class LQEmptyView;
namespace ui
{
class Button;
class Label;
class TableView;
class TextMessageComposer;
} // namespace ui

// "通讯录好友": the address book's contacts with a mobile number, in letter
// sections. A contact is invited alone by a text message from the phone's
// composer, or several at once through the server. The book is read off the
// main thread and the sections are handed over by a post, never a wait.
// Numbers are neither logged nor stored; they leave only in the invitation.
class ContactViewController : public LQBaseViewController,
                              private ui::TableViewDataSource,
                              private ui::TableViewDelegate
{
public:
    struct Section {
        QString key;
        QList<ContactModelPtr> value;
    };
    static inline const QString kInviteFormat
        = QStringLiteral("你在干嘛？我在%1包房凑热闹，快点过来一起嗨！");
    static inline const QString kAppName = QStringLiteral("耀耀");

    ContactViewController();
    ~ContactViewController() override;

    // The text of a single invitation: the format, then the API server's address.
    static QString invitationBody();

    void inviteMoreFromContacts();
    void cellDidSelect(const ui::IndexPath &path);
    void singleInvite(const QString &phone);
    void inviteMoreBtnClick();
    void matchContacts();
    void smsSendSuccess();

    const QList<Section> &contactsArray() const { return m_contactsArray; }
    const QStringList &inviteArray() const { return m_inviteArray; }
    bool isInviteMore() const { return m_isInviteMore; }
    bool isLoaded() const { return m_loaded; }
    LQButton &contactsBtn() const { return *m_contactsBtn; }
    ui::Button &inviteMoreBtn() const { return *m_inviteMoreBtn; }
    ui::Button &settingsBtn() const { return *m_settingsBtn; }
    ui::TableView &tableView() const { return *m_tableView; }
    bool modeButtonPlaced() const { return m_modeButtonPlaced; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initTableView();
    void initData();
    void reloadData();
    void getAddressBookFailed();
    void showMessageView(const QStringList &recipients, const QString &title, const QString &body);

    int numberOfSectionsInTableView(ui::TableView &) override
    {
        return int(m_contactsArray.size());
    }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    QString titleForHeaderInSection(ui::TableView &, int section) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return false;
    }

    QList<Section> m_contactsArray;
    QStringList m_inviteArray;
    bool m_isInviteMore = false;
    bool m_loaded = false;
    bool m_modeButtonPlaced = false;
    bool m_inviting = false;
    QString m_uid;
    std::shared_ptr<LQButton> m_contactsBtn;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Button> m_inviteMoreBtn;
    std::shared_ptr<ui::Label> m_deniedLabel;
    std::shared_ptr<ui::Button> m_settingsBtn;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
