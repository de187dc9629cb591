/*
 * Fills a fixed table of three invitation entries and starts the one tapped. The table is its own
 * data source and delegate; drawing and tapping both turn the index path into an entry through
 * inviteEntryAt, so the row shown and the action started stay in step. The contacts stand alone in
 * the first section, and the two share platforms follow in the second.
 */
#include "InviteFriendsTableView.h"

#include "ImageView.h"
#include "LQRouter.h"
#include "LQSocialShareHelper.h"
#include "LQYaoYouStyle.h"
#include "Label.h"

#include <array>

namespace
{
struct InviteEntry {
    const char *title;
    const char *image;
    int platform; // -1: the contacts
};
const std::array<InviteEntry, 3> kInviteEntries { { { "手机联系人", "Invite_Contact", -1 },
    { "QQ好友", "Invite_QQ", 4 }, { "微信好友", "Invite_Wechat", 3 } } };
constexpr int kInviteShareFrom = 6;
constexpr qreal kInviteEntryHeight = 60;
constexpr qreal kInviteGap = 10;

// Section 0 is entry 0; in section 1, row 0 gives entry 1 and row 1 gives entry 2. The row counts
// in numberOfRowsInSection must match the array, as at() throws beyond its end.
const InviteEntry &inviteEntryAt(const ui::IndexPath &path)
{
    return kInviteEntries.at(size_t(path.section == 0 ? 0 : 1 + path.row));
}
} // namespace

InviteFriendsTableView::InviteFriendsTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setBackgroundColor(LQYaoYouStyle::kListBackground);
    setTableFooterView(std::make_shared<ui::View>());
    setDataSource(this);
    setDelegate(this);
}

InviteFriendsTableView::~InviteFriendsTableView()
{
    // The two interfaces are destroyed before the TableView base, so its destructor must not find
    // pointers to them.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

int InviteFriendsTableView::numberOfRowsInSection(ui::TableView &, int section)
{
    return section == 0 ? 1 : 2;
}

ui::TableViewCell::Ptr InviteFriendsTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    const InviteEntry &entry = inviteEntryAt(path);
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, QString());
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(QString::fromUtf8(entry.title));
    cell->imageView()->setImage(ui::Image::named(QString::fromLatin1(entry.image)));
    return cell;
}

qreal InviteFriendsTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return kInviteEntryHeight;
}

qreal InviteFriendsTableView::heightForHeaderInSection(ui::TableView &, int section)
{
    return section == 0 ? 0 : kInviteGap;
}

void InviteFriendsTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    const InviteEntry &entry = inviteEntryAt(path);
    // Both share callbacks are empty, so neither outcome changes anything here.
    if (entry.platform < 0)
        LQRouter::openContacts();
    else
        LQSocialShareHelper::shareWithSocialPlatform(
            entry.platform, {}, {}, {}, {}, kInviteShareFrom, {}, [] {}, [] {});
}
