#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CollectionViewFlowLayout.h"
#include "LQBaseViewController.h"
#include "LQTextViewDelegate.h"

#include <QImage>
#include <QList>

class LQButton;
class LQTextView;
namespace ui
{
class CollectionView;
}

// "举报<name>": the reason and up to six screenshots against one user, sent
// to the service. Tapping a screenshot replaces it; nothing is stored.
// The grid finds its flow-layout answers by a cross-cast, which needs both
// delegate bases public.
class LQReportViewController : public LQBaseViewController,
                               private LQTextViewDelegate,
                               private ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public ui::CollectionViewDelegateFlowLayout
{
public:
    static constexpr int kMaxImages = 6;
    static constexpr QSizeF kImageFit { 1000, 1000 };
    static constexpr qint64 kImageBytes = 524288;
    static inline const QString kCellIdentifier = QStringLiteral("UICollectionViewCell");
    static inline const QString kAddImage = QStringLiteral("zone_report_add_img");

    LQReportViewController();
    ~LQReportViewController() override;

    // Set by the opener before the push.
    QString fid;
    QString name;

    LQTextView *textView() const { return m_textView.get(); }
    ui::CollectionView *collectionView() const { return m_collectionView.get(); }
    const QList<QImage> &imageArray() const { return m_imageArray; }
    LQButton *reportButton() const { return m_reportButton.get(); }
    bool isSending() const { return m_sending; }

    void onNavigationButtonBarAction();
    // Puts a picked picture at the row: a held screenshot is replaced, the
    // add cell appends.
    void setPickedImage(int row, const QImage &picked);

protected:
    void viewDidLoad() override;

private:
    void initView();
    void sendFinished(bool success, const QString &msg);

    int numberOfItemsInSection(ui::CollectionView &, int) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    QSizeF sizeForItemAtIndexPath(
        ui::CollectionView &, ui::CollectionViewFlowLayout &, const ui::IndexPath &) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &path) override;
    bool textView(LQTextView &, ui::TextRange range, const QString &replacementText) override;

    std::shared_ptr<LQTextView> m_textView;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<LQButton> m_reportButton;
    QList<QImage> m_imageArray;
    // A report on its way: the send step does nothing until it answers.
    bool m_sending = false;
};
