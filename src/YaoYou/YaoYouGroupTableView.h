#pragma once

#include "Guard.h"
#include "LQYaoYouDBOperate.h"
#include "TableView.h"

#include <array>
#include <functional>
#include <optional>

class LQYaoYouTableHeaderView;
class YaoYouSetSectionHeaderView;

// The friends page: the header strip over four folding sections, one per
// friend group ("亲密", "好友", "熟人", "初识") in list order. A friend row
// opens the chat; its swipe buttons open the group chooser under it ("换分组")
// or the remark editor ("备注"). Loads from memory at creation and from the
// server on "YaoYouRefresh". The chooser is a marker row (uid "-1") in a
// section's list; the rows on screen always match the lists.
class YaoYouGroupTableView : public ui::TableView,
                             private ui::TableViewDataSource,
                             private ui::TableViewDelegate
{
public:
    static inline const QString kMarkerUid = QStringLiteral("-1");

    explicit YaoYouGroupTableView(const QRectF &frame);
    ~YaoYouGroupTableView() override;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    // The host's "a screen is on its way" flag, read and set by the remark
    // button so that a second tap pushes nothing; unset means never pushed.
    std::function<bool()> isPushedToOtherVC;
    std::function<void(bool)> setIsPushedToOtherVC;

    // Cache levels of the group list: 1 memory, 2 tables, 3 server.
    void initDataFrom(quint32 level);
    void initDataFromMemory() { initDataFrom(1); }
    void yaoYouRefresh() { initDataFrom(3); }
    // Closes the group chooser.
    void removeSelectData();

    const LQFriendSetList &setArray() const { return m_setArray; }
    const LQFriendInfosList &sectionList(int section) const
    {
        return m_sections.at(size_t(section));
    }
    std::optional<ui::IndexPath> selectIndexPath() const { return m_selectIndexPath; }
    YaoYouSetSectionHeaderView &sectionHeader(int section) const
    {
        return *m_headers.at(size_t(section));
    }
    LQYaoYouTableHeaderView &headerStrip() const { return *m_headerStrip; }

    static bool isMarker(const LQFriendInfosTableModel &model) { return model.uid.toInt() == -1; }

private:
    int numberOfSectionsInTableView(ui::TableView &) override { return int(m_sections.size()); }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    void setupHeader();
    void setupSectionHeaders();
    void loaded(const LQFriendSetList &sets);
    void sectionTapped(int section);
    void openChooser(const ui::IndexPath &path);
    void openRemark(const std::shared_ptr<LQFriendInfosTableModel> &model);
    void changeGroup(const QString &fid, int index);
    void openHeaderEntry(int tag);
    LQFriendInfosPtr modelAt(const ui::IndexPath &path) const;

    std::shared_ptr<ui::View> m_headerContainer;
    std::shared_ptr<LQYaoYouTableHeaderView> m_headerStrip;
    std::array<std::shared_ptr<YaoYouSetSectionHeaderView>, 4> m_headers;
    LQFriendSetList m_setArray;
    std::array<LQFriendInfosList, 4> m_sections;
    std::optional<ui::IndexPath> m_selectIndexPath;
    // Drops answers that come back after the list went.
    platform::Guard m_guard;
};
