#pragma once

#include "Button.h"
#include "ImageView.h"
#include "LQBaseViewController.h"
#include "LQRedPacketDetailModel.h"
#include "LQRedPacketDetailTableViewCell.h"
#include "LQSingleChatMessageModel.h"
#include "Label.h"
#include "RunLoop.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

// Who got a red packet: the sender's face, name, kind badge, title and
// message over a list of grabbers. A one-to-one packet lists its one
// receiver; a room packet lists every grabber under a summary line, with the
// best luck marked. Sends no request: everything comes from its opener, the
// signed-in user and the friend table.
class LQRedPacketDetailViewController : public LQBaseViewController,
                                        private ui::TableViewDataSource,
                                        private ui::TableViewDelegate
{
public:
    static constexpr qreal kPopSec = 0.35;
    static constexpr qreal kPopScale = 1.3;
    static constexpr qint64 kSettleDelayMs = 100;
    static constexpr qreal kBadgeTurnSec = 0.2;
    static constexpr qreal kSummaryHeight = 44;

    static std::shared_ptr<LQRedPacketDetailViewController> initWithSingleChatModel(
        std::shared_ptr<LQSingleChatMessageModel> model);
    static std::shared_ptr<LQRedPacketDetailViewController> initWithDetailModel(
        LQRedPacketDetailPtr model);
    static std::shared_ptr<LQRedPacketDetailViewController> initWithBidInfoDict(
        const QVariantMap &info, const QVariantList &grabUserList);

    LQRedPacketDetailViewController() = default;

    // One-to-one mode: set by the opener before presenting.
    QString fromUID;
    QString toUID;
    QString content;
    QString num;
    QString bid;
    std::function<void()> didDismiss;

    // Seconds as "59秒", "1分0秒", "1小时0分0秒", "1天0小时0分0秒".
    static QString getTimeContentFromUseTime(const QString &useTime);

    int bestIndex() const { return m_bestIndex; }
    QString summary() const { return m_summary; }
    const std::vector<LQRedPacketDetailTableViewCell::Row> &rows() const { return m_rows; }
    ui::ImageView &portraitImageView() { return *m_portraitImageView; }
    ui::Button &nickNameBtn() { return *m_nickNameBtn; }
    ui::Button &typeBtn() { return *m_typeBtn; }
    ui::Label &packetTitleLb() { return *m_packetTitleLb; }
    ui::Label &contentLabel() { return *m_contentLabel; }
    ui::TableView *userListTableView() const { return m_userListTableView.get(); }

    void onClickClose();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void chooseBest();
    void initUI();
    void fillSingleChat();
    void fillRoom();
    void showHeader(const QString &face, const QString &nickname);
    void popIn();

    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;

    std::shared_ptr<LQSingleChatMessageModel> m_singelChatModel;
    LQRedPacketDetailPtr m_detailModel;
    int m_bestIndex = -1;
    qint64 m_bestNum = 0;
    QString m_summary;
    std::vector<LQRedPacketDetailTableViewCell::Row> m_rows;

    std::shared_ptr<ui::ImageView> m_portraitImageView;
    std::shared_ptr<ui::Button> m_nickNameBtn;
    std::shared_ptr<ui::Button> m_typeBtn;
    std::shared_ptr<ui::Label> m_packetTitleLb;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::View> m_userListBackgtound;
    std::shared_ptr<ui::TableView> m_userListTableView;
    platform::TimerHandle m_settleTimer;
};
