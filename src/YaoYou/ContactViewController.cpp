/*
 * Reads the address book into sections of ContactModel rows and shows them in a table with two
 * modes. In single mode a row's button opens a text message composer for that number; in multiple
 * mode taps mark rows, and a bar at the bottom posts the marked numbers to the server in one
 * request. The models' isSelected flags and m_inviteArray describe the same marks and have to
 * change together. Members are filled from the address book only in tasks posted to the main
 * thread, and m_guard covers the answers that may outlast the screen.
 */
#include "ContactViewController.h"

#include "ContactsTableViewCell.h"
#include "Font.h"
#include "LQAddressBookHelper.h"
#include "LQAlertView.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQEmptyView.h"
#include "LQHttpHelper.h"
#include "LQServerUrls.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "Log.h"
#include "Settings.h"
#include "TableView.h"
#include "TextMessageComposer.h"
#include "WorkQueue.h"

#include <QUrl>

namespace
{
constexpr qreal kModeWidth = 40;
constexpr qreal kModeHeight = 30;
constexpr qreal kHeaderHeight = 25;
constexpr qreal kHeaderLabelX = 10;
constexpr qreal kInviteHeight = 49;
constexpr qreal kDeniedTop = 120;
const QString kInviteColor = QStringLiteral("#212223");
const QColor kHeaderLine(0xc8, 0xc8, 0xc8);
const QColor kContactHint(0x89, 0x89, 0x89);
} // namespace

ContactViewController::ContactViewController() = default;

ContactViewController::~ContactViewController()
{
    // Ends the tokens held by the address book tasks and the invitation request, whose callbacks
    // carry a plain pointer to this screen.
    m_guard.end();
}

QString ContactViewController::invitationBody()
{
    // Only the host of the setting is used: a port or path in it doesn't reach the message.
    const QString host = QUrl(platform::Settings::shared().value("api-base")).host();
    return kInviteFormat.arg(kAppName) + QStringLiteral("http://") + host;
}

void ContactViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_contactsArray.clear();
    m_inviteArray.clear();
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    m_uid = verify ? verify->uid : QString();
    // The order matters: initNav() creates the invite bar that initTableView() adds to the view,
    // and initData() comes last because its results go to the table.
    initNav();
    initTableView();
    initData();
}

void ContactViewController::initNav()
{
    m_inviteMoreBtn = ui::Button::create();
    m_inviteMoreBtn->setBackgroundColor(LQColor::colorWithHex(kInviteColor));
    m_inviteMoreBtn->setTitleColor(Qt::white);
    // The bar stays hidden until cellDidSelect() has at least one number to send.
    m_inviteMoreBtn->setHidden(true);
    m_inviteMoreBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { inviteMoreBtnClick(); });
    setTitle(QStringLiteral("通讯录好友"));
    enableNavigationBackWithPopFunction(BackPop, true);
    // The mode button is only created here; reloadData() puts it into the navigation bar once the
    // contacts have been read.
    m_contactsBtn = std::make_shared<LQButton>(QRectF(0, 0, kModeWidth, kModeHeight));
    m_contactsBtn->setTitle(QStringLiteral("多选"));
    m_contactsBtn->setTitleColor(Qt::white);
    m_contactsBtn->titleLabel()->setFont(ui::Font::system(15, ui::Font::Weight::Light));
    m_contactsBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { inviteMoreFromContacts(); });
}

void ContactViewController::initTableView()
{
    // Behind the list: the placeholder, and the way to allow access.
    m_emptyView = std::make_shared<LQEmptyView>(view()->bounds());
    view()->addSubview(m_emptyView);
    m_deniedLabel = std::make_shared<ui::Label>();
    m_deniedLabel->setText(QStringLiteral("请在系统设置中允许耀耀访问你的通讯录"));
    m_deniedLabel->setTextColor(kContactHint);
    m_deniedLabel->setFont(ui::Font::system(14));
    m_deniedLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_deniedLabel);
    m_settingsBtn = ui::Button::create();
    m_settingsBtn->setTitle(QStringLiteral("去设置"));
    m_settingsBtn->setTitleColor(Qt::white);
    m_settingsBtn->setBackgroundColor(LQColor::colorWithHex(kInviteColor));
    m_settingsBtn->setCornerRadius(4);
    m_settingsBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { matchContacts(); });
    view()->addSubview(m_settingsBtn);
    // Added after the placeholder, the hint and the settings button, the table covers them until
    // getAddressBookFailed() hides it.
    m_tableView = std::make_shared<ui::TableView>(QRectF(), ui::TableView::Style::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->registerClass(QString::fromLatin1(ContactsTableViewCell::kReuseId),
        [](const QString &id) { return std::make_shared<ContactsTableViewCell>(id); });
    view()->addSubview(m_tableView);
    // Added last so that the bar lies above the table and receives the taps in its area.
    view()->addSubview(m_inviteMoreBtn);
}

void ContactViewController::initData()
{
    // The sections are built on the reading queue; the screen takes them on
    // the main thread, by a post that nothing waits for.
    const auto guard = m_guard.token();
    LQAddressBookHelper::requestAddressBookByAlphabetClassifySortArrayWithSuccess(
        [this, guard](const QList<LQContactSection> &sections) {
            // The list is local to this callback, so the reading queue never touches
            // m_contactsArray, which the table reads on the main thread.
            QList<Section> built;
            for (const LQContactSection &section : sections) {
                Section contacts { .key = section.key, .value = {} };
                for (const LQContactEntry &entry : section.value)
                    contacts.value.append(std::make_shared<ContactModel>(
                        ContactModel { entry.name, entry.phone, false }));
                // A section without rows is dropped, so no header stands alone. With two contacts
                // under A, none under B and one under C, the table gets two sections and index 1
                // is C.
                if (!contacts.value.isEmpty())
                    built.append(std::move(contacts));
            }
            // The pointer to the screen is used only inside the posted task, and the guard's token
            // travels with the post.
            ui::WorkQueue::postToMain(guard, [this, built = std::move(built)] {
                m_contactsArray.append(built);
                // Set on success and on failure alike: it says that the reading has ended, not
                // that there are contacts.
                m_loaded = true;
                reloadData();
                // An empty book ends like a failed reading, with the table hidden, but by then
                // reloadData() has already placed the mode button.
                if (m_contactsArray.isEmpty())
                    getAddressBookFailed();
            });
        },
        [this, guard] {
            ui::WorkQueue::postToMain(guard, [this] {
                m_loaded = true;
                getAddressBookFailed();
            });
        });
}

void ContactViewController::reloadData()
{
    addRightNavigationButtonWithArray({ m_contactsBtn });
    m_modeButtonPlaced = true;
    m_tableView->reloadData();
}

void ContactViewController::getAddressBookFailed()
{
    // Hiding the table is enough to show what lies behind it: the placeholder, the hint and the
    // settings button.
    m_tableView->setHidden(true);
}

void ContactViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const QRectF area = view()->bounds();
    m_emptyView->setFrame(area);
    // Keeps the full-size placeholder below its siblings, so that it covers neither the hint nor
    // the settings button.
    view()->sendSubviewToBack(m_emptyView.get());
    m_deniedLabel->setFrame(QRectF(0, kDeniedTop, area.width(), 40));
    m_settingsBtn->setFrame(QRectF((area.width() - 120) / 2, kDeniedTop + 50, 120, 36));
    m_tableView->setFrame(area);
    // The bar overlays the bottom 49 of the table, whose frame stays the same whether the bar is
    // shown or hidden. In an area 600 high it starts at 551.
    m_inviteMoreBtn->setFrame(
        QRectF(0, area.height() - kInviteHeight, area.width(), kInviteHeight));
}

int ContactViewController::numberOfRowsInSection(ui::TableView &, int section)
{
    // An index outside the list answers 0 rows instead of reaching at(), which requires a valid
    // index.
    return section >= 0 && section < m_contactsArray.size()
        ? int(m_contactsArray.at(section).value.size())
        : 0;
}

QString ContactViewController::titleForHeaderInSection(ui::TableView &, int section)
{
    // value() yields a default Section for an index out of range, so the title is then empty.
    return m_contactsArray.value(section).key;
}

qreal ContactViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return ContactsTableViewCell::kHeight;
}

qreal ContactViewController::heightForHeaderInSection(ui::TableView &, int)
{
    return kHeaderHeight;
}

ui::View::Ptr ContactViewController::viewForHeaderInSection(ui::TableView &table, int section)
{
    const qreal width = table.bounds().width();
    auto header = std::make_shared<ui::View>(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::white);
    auto label = std::make_shared<ui::Label>(
        QRectF(kHeaderLabelX, 0, width - kHeaderLabelX, kHeaderHeight));
    label->setText(m_contactsArray.value(section).key);
    label->setFont(ui::Font::system(12));
    // The line sits at the very bottom of the header, from 24.9 to 25, and starts at the same x as
    // the letter.
    auto line = std::make_shared<ui::View>(
        QRectF(kHeaderLabelX, kHeaderHeight - 0.1, width - kHeaderLabelX, 0.1));
    line->setBackgroundColor(kHeaderLine);
    header->addSubview(label);
    header->addSubview(line);
    return header;
}

// Fills a cell that may have served another row before, so the texts, the mode, both callbacks and
// the mark are all set again; anything left out would show the former row's state. The path must
// lie inside m_contactsArray, since at() is used without a check.
ui::TableViewCell::Ptr ContactViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<ContactsTableViewCell>(
        table.dequeueReusableCell(QString::fromLatin1(ContactsTableViewCell::kReuseId), path));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const ContactModelPtr contact = m_contactsArray.at(path.section).value.at(path.row);
    cell->nameLabel().setText(contact->name);
    cell->phoneLabel().setText(contact->phone);
    cell->setMultipleSelection(m_isInviteMore);
    const QString phone = contact->phone;
    // The callback owns a copy of the number, so it needs no lookup in the list when the button is
    // tapped.
    cell->singleInviteClick = [this, phone] { singleInvite(phone); };
    // This one keeps the position instead, and cellDidSelect() checks it against the list as it is
    // at the time of the tap.
    cell->cellDidSelected = [this, path] { cellDidSelect(path); };
    cell->selectionBtn().setSelected(contact->isSelected);
    return cell;
}

// Switches between the modes. The button's title names the mode that the next tap leads to, not
// the current one. Leaving multiple mode drops all marks, so the next round starts from an empty
// selection.
void ContactViewController::inviteMoreFromContacts()
{
    m_isInviteMore = !m_isInviteMore;
    if (m_isInviteMore) {
        m_contactsBtn->setTitle(QStringLiteral("单选"));
    } else {
        m_contactsBtn->setTitle(QStringLiteral("多选"));
        smsSendSuccess();
    }
    // The reload passes the new mode to the visible cells through setMultipleSelection() and
    // redraws the marks just cleared.
    m_tableView->reloadData();
}

// Clears the selection in all its places: the bar, the list of numbers and the flag of each
// contact. It doesn't touch the cells, so the caller has to reload the table for the marks to
// disappear from view.
void ContactViewController::smsSendSuccess()
{
    m_inviteMoreBtn->setHidden(true);
    m_inviteArray.clear();
    for (const Section &section : m_contactsArray) {
        for (const ContactModelPtr &contact : section.value)
            contact->isSelected = false;
    }
}

void ContactViewController::cellDidSelect(const ui::IndexPath &path)
{
    // A path that no longer fits the list is ignored, before at() is reached.
    if (path.section < 0 || path.section >= m_contactsArray.size() || path.row < 0
        || path.row >= m_contactsArray.at(path.section).value.size())
        return;
    const ContactModelPtr contact = m_contactsArray.at(path.section).value.at(path.row);
    contact->isSelected = !contact->isSelected;
    // The model holds the mark; the cell only shows it. If no cell comes back for this row, the
    // cast gives null and cellForRowAtIndexPath() draws the mark when the row is next built.
    if (auto cell = std::dynamic_pointer_cast<ContactsTableViewCell>(
            m_tableView->cellForRowAtIndexPath(path)))
        cell->selectionBtn().setSelected(contact->isSelected);
    // Numbers are kept once per marked contact, not once per number. If two marked contacts share
    // a number, it is in the list twice; unmarking one removes a single entry and the count goes
    // from 2 to 1, which still matches the marks on screen.
    if (contact->isSelected)
        m_inviteArray.append(contact->phone);
    else
        m_inviteArray.removeOne(contact->phone);
    m_inviteMoreBtn->setHidden(m_inviteArray.isEmpty());
    m_inviteMoreBtn->setTitle(QStringLiteral("邀请好友(%1)").arg(m_inviteArray.size()));
    // The numbers are the user's contacts: counted, never logged.
    LQLog(QStringLiteral("--->已选联系人: %1").arg(m_inviteArray.size()));
}

void ContactViewController::singleInvite(const QString &phone)
{
    showMessageView({ phone }, QStringLiteral("短信邀请"), invitationBody());
}

void ContactViewController::showMessageView(
    const QStringList &recipients, const QString &title, const QString &body)
{
    // Tested before a composer is built: a device that can't send texts gets an alert instead.
    if (!ui::TextMessageComposer::canSendText()) {
        LQAlertView::showAlertWithTitle(QStringLiteral("提示信息"),
            QStringLiteral("该设备不支持短信功能"), QStringLiteral("确定"), QVariant(), {});
        return;
    }
    auto composer = std::make_shared<ui::TextMessageComposer>();
    composer->setRecipients(recipients);
    composer->setBody(body);
    composer->setBarTintColor(Qt::black);
    // The result is ignored: sent, cancelled or failed, the composer just closes. The handler
    // works on the reference it is given; capturing the shared pointer would make the composer own
    // itself.
    composer->setFinished([](ui::TextMessageComposer &c, ui::TextMessageComposer::Result) {
        c.dismissViewController(true);
    });
    presentViewController(composer, true);
    composer->setTitle(title);
}

void ContactViewController::inviteMoreBtnClick()
{
    // The flag also stops calls that don't come from a tap, since this method is public and
    // disabling the button only blocks touches.
    if (m_inviting || m_inviteArray.isEmpty())
        return;
    // One invitation at a time: the button waits for the answer.
    m_inviting = true;
    m_inviteMoreBtn->setUserInteractionEnabled(false);
    const auto detail = LQCacheDataShare::shareStore()->userDetailInfo();
    // All marked numbers go out as one comma-separated value in a single request. The nickname is
    // empty if no user detail is cached.
    const QVariantMap params { { "uid", m_uid }, { "phone", m_inviteArray.join(QLatin1Char(',')) },
        { "name", detail ? detail->nickname : QString() } };
    LQLog(QStringLiteral("--->邀请联系人: %1").arg(m_inviteArray.size()));
    const auto alive = m_guard.token();
    // The common end of both answers. It tests the token before it touches a member and returns
    // false if the screen is gone; otherwise it allows the next invitation and returns true.
    const auto settle = [this, alive] {
        if (!alive)
            return false;
        m_inviting = false;
        m_inviteMoreBtn->setUserInteractionEnabled(true);
        return true;
    };
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("friend/sendsms.html")), params,
        [settle](const QVariantMap &, int) {
            // The alert depends on settle(), so an answer arriving after the screen has closed
            // shows nothing.
            if (settle())
                LQAlertView::showAlertWithTitle(
                    QString(), QStringLiteral("邀请成功"), QStringLiteral("确定"), QVariant(), {});
        },
        [settle](const QVariantMap &, int) { settle(); });
}

void ContactViewController::matchContacts()
{
    LQAddressBookHelper::openApplicationSettings();
}
