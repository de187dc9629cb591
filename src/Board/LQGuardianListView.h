#pragma once

#include "Guard.h"
#include "LQBoardModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QList>

#include <functional>

namespace ui
{
class Button;
class Label;
class TableView;
} // namespace ui
class LQGuardianListHeaderView;
class LQRefreshAutoFooter;

// The guardians of a user or a room over the caller's view: the first three
// on a podium, the others as rows, 30 a page. A tapped guardian goes to
// clickBlock and the popup stays open; the podium's help button opens the
// rich levels' article on the owning screen's navigation. Made full-screen,
// shown with showViewWithSuperView (grows in 0.25 s and loads page 1),
// closed with dismissView (shrinks in 0.25 s and leaves its superview).
class LQGuardianListView : public ui::View,
                           private ui::TableViewDataSource,
                           private ui::TableViewDelegate
{
public:
    static constexpr int kPageSize = 30;
    static constexpr int kEmptyCode = -7002;
    static constexpr qreal kAnimationSec = 0.25;
    static inline const QString kLoadingText = QStringLiteral("正在拉取榜单...");
    static inline const QString kEmptyText = QStringLiteral("贵人守护居然空缺，快去占领吧！");
    static inline const QString kFailedText = QStringLiteral("拉取榜单失败！");

    explicit LQGuardianListView(const QRectF &frame);
    ~LQGuardianListView() override;

    void setUid(const QString &uid) { m_uid = uid; }
    const QString &uid() const { return m_uid; }
    std::function<void(const QString &uid)> clickBlock;

    void showViewWithSuperView(ui::View &superview);
    void dismissView();
    void onBalckButtonAction();
    void getGuiRenGuardData();
    void reloadTableViewData();
    void onClickWithIndex(int index);

    int page() const { return m_page; }
    const QList<std::shared_ptr<LQBoardModel>> &dataModelArray() const { return m_dataModelArray; }
    LQGuardianListHeaderView &headerView() const { return *m_headerView; }
    ui::View &mainView() const { return *m_mainView; }
    ui::Button &closeButton() const { return *m_closeButton; }
    ui::TableView &tableView() const { return *m_tableView; }
    ui::Label &promptLabel() const { return *m_promptLabel; }
    LQRefreshAutoFooter &footer() const { return *m_footer; }

    void layoutSubviews() override;

private:
    void initView();
    void loaded(const QList<std::shared_ptr<LQBoardModel>> &rows, int page);
    void failed(const QString &msg, int code);
    void openHelp();

    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QString m_uid;
    int m_page = 1;
    QList<std::shared_ptr<LQBoardModel>> m_dataModelArray;
    std::shared_ptr<ui::View> m_mainView;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_closeButton;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<LQGuardianListHeaderView> m_headerView;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    platform::Guard m_guard;
};
