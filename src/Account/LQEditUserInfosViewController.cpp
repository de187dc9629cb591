/*
 * Shows a user record as a table of editable rows and writes changes back to that record.
 * setGroups creates the rows, and updateUserInfoData later copies the record into them, so that
 * order matters. A tap opens a picker, a sheet or the name editor; the result changes
 * m_userInfoModel, after a successful request in all cases but the nickname, and
 * updateUserInfoData then redraws and notifies. Callbacks that wait for the user hold the screen
 * weakly, while the update requests hold it strongly until they answer.
 */
#include "LQEditUserInfosViewController.h"

#include "LQActionSheetView.h"
#include "LQChangeNameViewController.h"
#include "LQDialogView.h"
#include "LQImageCompress.h"
#include "LQLoadingView.h"
#include "LQLoginCacheOperate.h"
#include "LQNotificationCenter.h"
#include "LQSelectAreasView.h"
#include "LQSelectDateView.h"
#include "LQSelectImageView.h"
#include "LQZoneCacheOperate.h"
#include "LQZoneHttpRequest.h"
#include "NavigationController.h"
#include "TableView.h"

#include <QtGlobal>

namespace
{
constexpr quint32 kLevelsFromMemory = 1;
constexpr qreal kHeadRowHeight = 90.0;
// Equals the number of options in the sex sheet: 0 and 1 are the choices, so a third option would
// collide with this value.
constexpr int kSheetCancel = 2;
constexpr int kPickerSaved = 1;
const QString kDefaultHead = QStringLiteral("icon_vevozev_default");
const QString kUploadingHead = QStringLiteral("上传头像...");

// The placeholder stays on the row until updateUserInfoData has a value from the record to put in
// its place.
LQCustomSettingItem::Ptr detailRow(const QString &title, const QString &placeholder)
{
    auto item = LQCustomSettingItem::itemWithTitle(title, LQCustomSettingItem::ArrowDetail);
    item->rightShowText = placeholder;
    return item;
}
} // namespace

LQEditUserInfosViewController::LQEditUserInfosViewController() = default;
LQEditUserInfosViewController::~LQEditUserInfosViewController() = default;

// shared_from_this yields the base type, hence the cast. The screen must already be owned by a
// shared_ptr, otherwise the call throws std::bad_weak_ptr.
std::shared_ptr<LQEditUserInfosViewController> LQEditUserInfosViewController::self()
{
    return std::static_pointer_cast<LQEditUserInfosViewController>(shared_from_this());
}

void LQEditUserInfosViewController::viewDidLoad()
{
    LQBaseSettingTableViewController::viewDidLoad();
    setTitle(QStringLiteral("编辑资料"));
    enableNavigationBackWithPopFunction(BackPop, true);
    // The rows have to exist before the record is requested: the success callback writes to them
    // through updateUserInfoData and would dereference null items.
    setGroups();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginCacheOperate::getUserInfosWithType(
        kLevelsFromMemory,
        [weak](const std::shared_ptr<LQUserInfosModel> &infos) {
            if (auto screen
                = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock())) {
                screen->m_userInfoModel = infos;
                screen->updateUserInfoData();
            }
        },
        [](const QString &msg) { LQDialogView::showDialog(msg); });
}

// The screen owns its items and the items own their click blocks, so a strong capture here would
// form a cycle and keep the screen alive. Once the screen is gone, the block does nothing.
std::function<void(LQCustomSettingItem &)> LQEditUserInfosViewController::weakly(
    void (LQEditUserInfosViewController::*action)())
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak, action](LQCustomSettingItem &) {
        if (auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock()))
            (screen.get()->*action)();
    };
}

void LQEditUserInfosViewController::setGroups()
{
    m_item1
        = LQCustomSettingItem::itemWithTitle(QStringLiteral("头像"), LQCustomSettingItem::Picture);
    m_item1->rightShowImage = ui::Image::named(kDefaultHead);
    m_item1->itemClick = weakly(&LQEditUserInfosViewController::onHeadRow);
    m_item2 = detailRow(QStringLiteral("昵称"), QStringLiteral("昵称未设置"));
    m_item2->itemClick = weakly(&LQEditUserInfosViewController::onNicknameRow);
    m_item3 = detailRow(QStringLiteral("性别"), kMale);
    m_item3->itemClick = weakly(&LQEditUserInfosViewController::onSexRow);
    m_item4 = detailRow(QStringLiteral("生日"), QStringLiteral("生日未设置"));
    m_item4->itemClick = weakly(&LQEditUserInfosViewController::onBirthdayRow);
    m_item5 = detailRow(QStringLiteral("地区"), QStringLiteral("地区未选择"));
    m_item5->itemClick = weakly(&LQEditUserInfosViewController::onAreaRow);

    // A group has a single height for all its rows, so the 90-high head row needs a group apart
    // from the fields, which keep the default 50.
    auto head = LQCustomSettingGroup::settingGroup();
    head->itemsHeight = kHeadRowHeight;
    head->items = { m_item1 };
    auto fields = LQCustomSettingGroup::settingGroup();
    fields->items = { m_item2, m_item3, m_item4, m_item5 };
    // These calls append, so running setGroups twice on one screen would show both sections twice.
    allGroups().push_back(head);
    allGroups().push_back(fields);
    tableView()->reloadData();
}

// Empty face, nickname, birth and addr leave their rows untouched, so the default picture or
// placeholder survives. Without a record no row changes, yet the table still reloads and the
// notification still goes out.
void LQEditUserInfosViewController::updateUserInfoData()
{
    if (m_userInfoModel) {
        const LQUserInfosModel &user = *m_userInfoModel;
        if (!user.face.isEmpty()) {
            // The local picture is cleared so that the row is described by the URL alone.
            m_item1->rightShowImage = {};
            m_item1->rightShowImageUrl = user.face;
        }
        if (!user.nickname.isEmpty())
            m_item2->rightShowText = user.nickname;
        m_item3->rightShowText = recordSex() == 1 ? kMale : kFemale;
        if (!user.birth.isEmpty())
            m_item4->rightShowText = user.birth;
        if (!user.addr.isEmpty())
            m_item5->rightShowText = user.addr;
    }
    tableView()->reloadData();
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"), 1);
}

// The record keeps the sex as text; toInt gives 0 when it is empty or not a number, the same
// result as having no record.
int LQEditUserInfosViewController::recordSex() const
{
    return m_userInfoModel ? m_userInfoModel->sex.toInt() : 0;
}

void LQEditUserInfosViewController::onHeadRow()
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSelectImageView::showView(this, true, [weak](bool success, const QImage &image) {
        if (auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock()))
            screen->didPickHeadImage(success, image);
    });
}

void LQEditUserInfosViewController::didPickHeadImage(bool success, const QImage &image)
{
    if (!success || image.isNull())
        return;
    // The limit itself still passes: 300 by 305 differs by 5 and is accepted, 300 by 306 differs
    // by 6 and is refused.
    if (qAbs(image.width() - image.height()) > kSquareTolerance) {
        LQDialogView::showDialog(kNotSquare);
        return;
    }
    // Size and length limits come from the request class, so the reduction follows whatever the
    // upload is set to.
    const ui::Image reduced = LQImageCompress::compressImage(ui::Image(image),
        QSizeF(LQZoneHttpRequest::kImageSide, LQZoneHttpRequest::kImageSide),
        LQZoneHttpRequest::kImageLength);
    LQLoadingView::showProgressViewWithContentMessage(kUploadingHead, view().get());
    // The answer holds the screen: its overlay and toast belong to it.
    auto screen = self();
    LQZoneCacheOperate::updateUserHeadWithImage(
        LQImageCompress::jpegData(reduced, 1.0),
        [screen](const QString &key) {
            LQLoadingView::dismissProgressViewWithView(screen->view().get());
            // The key returned by the upload becomes the record's face, which makes the redraw
            // replace the old picture.
            if (screen->m_userInfoModel)
                screen->m_userInfoModel->face = key;
            screen->updateUserInfoData();
        },
        [screen](const QString &msg) {
            LQLoadingView::dismissProgressViewWithView(screen->view().get());
            LQDialogView::showDialog(msg);
        });
}

void LQEditUserInfosViewController::onNicknameRow()
{
    auto editor = std::make_shared<LQChangeNameViewController>();
    editor->changeType = 0;
    editor->name = m_userInfoModel ? m_userInfoModel->nickname : QString();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // No request is sent from this block: it only copies the new name into the record and redraws.
    // Without a record the name is dropped, and the row keeps its text.
    editor->clickBlock = [weak](const QString &nickname) {
        if (auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock())) {
            if (screen->m_userInfoModel)
                screen->m_userInfoModel->nickname = nickname;
            screen->updateUserInfoData();
        }
    };
    if (auto *nav = navigationController())
        nav->pushViewController(editor, true);
}

void LQEditUserInfosViewController::onSexRow()
{
    LQLoadingView::showProgressViewWithMessage({});
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQZoneHttpRequest::getIsUpdatedSexWithSuccess(
        [weak](int updated) {
            // Dismissed before the screen is checked, because this overlay was shown without a
            // view of the screen; returning first would leave it up after the screen has gone.
            LQLoadingView::dismissProgressView();
            auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock());
            if (!screen)
                return;
            const QString title = updated == 0 ? QStringLiteral("性别只能修改一次")
                                               : QStringLiteral("性别只能修改一次, 您已修改");
            // The sheet is process-wide: it holds the screen weakly.
            const std::weak_ptr<ui::ViewController> again = screen;
            // The order of the options carries meaning: chooseSex sends the tapped index as the
            // sex itself, so kFemale must stay at 0 and kMale at 1.
            LQActionSheetView::showAcionSheetWithTitle(title, QStringLiteral("取消"), {},
                QVariantList { kFemale, kMale }, [again, updated](int index, const QString &) {
                    if (auto shown
                        = std::static_pointer_cast<LQEditUserInfosViewController>(again.lock()))
                        shown->chooseSex(updated, index);
                });
        },
        [](const QString &msg, int) {
            LQLoadingView::dismissProgressView();
            LQDialogView::showDialog(msg);
        });
}

// Sends nothing if the sex was already changed once, the sheet was cancelled, the index is
// negative or the choice matches the record. With a stored "1", tapping kMale gives index 1 and
// stops here, while kFemale gives 0 and is sent.
void LQEditUserInfosViewController::chooseSex(int updated, int index)
{
    if (updated != 0 || index == kSheetCancel || index < 0 || index == recordSex())
        return;
    LQLoadingView::showProgressViewWithMessage({});
    // The strong capture lets a successful answer reach the record and post the update even if the
    // user has left the screen meanwhile.
    auto screen = self();
    LQZoneCacheOperate::updateUserSexWithSex(
        index,
        [screen](const QString &sex) {
            LQLoadingView::dismissProgressView();
            if (screen->m_userInfoModel)
                screen->m_userInfoModel->sex = sex;
            screen->updateUserInfoData();
        },
        [](const QString &msg) {
            LQLoadingView::dismissProgressView();
            LQDialogView::showDialog(msg);
        });
}

void LQEditUserInfosViewController::onBirthdayRow()
{
    // The picker opens on the recorded birthday, or on empty text without a record. Its text is
    // submitted only with the saved flag; any other outcome changes nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSelectDateView::showPickerWithDate(m_userInfoModel ? m_userInfoModel->birth : QString(),
        [weak](int flag, const QString &text) {
            auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock());
            if (screen && flag == kPickerSaved)
                screen->submitEditUserInfoWithType(Birthday, text);
        });
}

void LQEditUserInfosViewController::onAreaRow()
{
    // Works like the birthday row: only a saved choice is sent, and only while the screen still
    // exists.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSelectAreasView::showPickerWithAreas(
        m_userInfoModel ? m_userInfoModel->addr : QString(), [weak](int flag, const QString &text) {
            auto screen = std::static_pointer_cast<LQEditUserInfosViewController>(weak.lock());
            if (screen && flag == kPickerSaved)
                screen->submitEditUserInfoWithType(Area, text);
        });
}

void LQEditUserInfosViewController::submitEditUserInfoWithType(int type, const QString &info)
{
    auto screen = self();
    LQZoneCacheOperate::updateUserInfoWithType(
        type, info,
        [screen](const std::shared_ptr<LQUserInfosModel> &user) {
            // The answer replaces the whole record pointer, unlike the head, nickname and sex
            // paths, which change one field of the existing record.
            screen->m_userInfoModel = user;
            screen->updateUserInfoData();
        },
        [screen](const QString &msg) {
            // The record was not touched, so this redraw shows the values from before the failed
            // request.
            screen->updateUserInfoData();
            LQDialogView::showDialog(msg);
        });
}
