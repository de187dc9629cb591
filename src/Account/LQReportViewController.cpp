/*
 * Builds a report form, a text box above a picture grid, and sends the reason and pictures against
 * the user in fid. A picked picture goes through setPickedImage into m_imageArray, which the grid
 * reads again on reload. The title button and the Return key both lead to
 * onNavigationButtonBarAction, which raises m_sending; sendFinished lowers it when the answer
 * comes. The name must be set before the view loads, because the title is built then, and fid
 * before a send.
 */
#include "LQReportViewController.h"

#include "CollectionView.h"
#include "CollectionViewCell.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQImageCompress.h"
#include "LQLoadingView.h"
#include "LQSelectImageView.h"
#include "LQTextView.h"
#include "LQZoneHttpRequest.h"
#include "NavigationController.h"
#include "Screen.h"
#include "UserText.h"

namespace
{
constexpr qreal kSide = 15;
constexpr qreal kTextTop = 15;
constexpr qreal kTextHeight = 150;
constexpr qreal kGridTop = 15;
// Two rows of three: the side is half the height less the gap.
constexpr qreal kGridHeight = 230;
constexpr qreal kCellGap = 10;
constexpr qreal kTextFontSize = 15;
constexpr int kImageViewTag = 1;
constexpr qreal kFullQuality = 1.0;
const QString kEmptyReason = QStringLiteral("请填写举报理由。");

// Cuts spaces and tabs from both ends; line breaks and inner blanks stay. For "  a b\t" start
// stops at 2 and end at 5, so mid(2, 3) gives "a b". In an all-blank text start meets end and the
// result is empty.
QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
} // namespace

LQReportViewController::LQReportViewController() = default;

LQReportViewController::~LQReportViewController()
{
    // The views are shared and could outlive the controller, so their raw pointers back to it are
    // cleared. Both are null if the view never loaded.
    if (m_textView)
        m_textView->setLqdelegate(nullptr);
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void LQReportViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQReportViewController::initView()
{
    setTitle(QStringLiteral("举报%1").arg(ui::UserText::name(name)));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_reportButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("举报"), [this](LQButton &) { onNavigationButtonBarAction(); });

    const qreal width = ui::Screen::main().bounds().width() - 2 * kSide;
    m_textView = std::make_shared<LQTextView>(QRectF(kSide, kTextTop, width, kTextHeight));
    m_textView->setPlaceholder(kEmptyReason);
    m_textView->setFont(ui::Font::system(kTextFontSize));
    m_textView->setBackgroundColor(Qt::white);
    m_textView->setLqdelegate(this);
    view()->addSubview(m_textView);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(kCellGap);
    layout->setMinimumLineSpacing(kCellGap);
    m_collectionView = std::make_shared<ui::CollectionView>(
        QRectF(kSide, kTextTop + kTextHeight + kGridTop, width, kGridHeight), layout);
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier, [] {
        auto cell = std::make_shared<ui::CollectionViewCell>();
        // The picture fills the cell by its shorter side, so the part that hangs over has to be
        // cut off.
        cell->setClipsToBounds(true);
        return cell;
    });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    view()->addSubview(m_collectionView);
}

int LQReportViewController::numberOfItemsInSection(ui::CollectionView &, int)
{
    // One cell more than the pictures held, for the add cell, until the grid is full: 0 pictures
    // give 1 cell, 5 give 6, and 6 still give 6 with no add cell.
    return std::min(int(m_imageArray.size()) + 1, kMaxImages);
}

ui::CollectionViewCell::Ptr LQReportViewController::cellForItemAtIndexPath(
    ui::CollectionView &grid, const ui::IndexPath &path)
{
    auto cell = grid.dequeueReusableCell(kCellIdentifier, path);
    // A reused cell already has its picture view, found by tag; making another each time would
    // stack them up.
    auto *picture = dynamic_cast<ui::ImageView *>(cell->contentView().viewWithTag(kImageViewTag));
    if (!picture) {
        auto made = std::make_shared<ui::ImageView>(cell->contentView().bounds());
        made->setTag(kImageViewTag);
        made->setContentMode(ui::ContentMode::ScaleAspectFill);
        made->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
        cell->contentView().addSubview(made);
        picture = made.get();
    }
    picture->setImage(path.row < m_imageArray.size() ? ui::Image(m_imageArray[path.row])
                                                     : ui::Image::named(kAddImage));
    return cell;
}

QSizeF LQReportViewController::sizeForItemAtIndexPath(
    ui::CollectionView &grid, ui::CollectionViewFlowLayout &, const ui::IndexPath &)
{
    // With the grid 230 high this is 230 / 2 - 10 = 105, so two rows and their gap take 220, and
    // three cells across take 335 with their gaps.
    const qreal side = grid.bounds().height() / 2 - kCellGap;
    return { side, side };
}

void LQReportViewController::didSelectItemAtIndexPath(
    ui::CollectionView &grid, const ui::IndexPath &path)
{
    grid.deselectItemAtIndexPath(path, true);
    // The picker may answer after this screen has closed, so the callback holds it weakly and
    // keeps the row that was tapped.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const int row = path.row;
    LQSelectImageView::showPhotos(this, false, [weak, row](bool success, const QImage &image) {
        auto self = std::static_pointer_cast<LQReportViewController>(weak.lock());
        if (self && success)
            self->setPickedImage(row, image);
    });
}

void LQReportViewController::setPickedImage(int row, const QImage &picked)
{
    if (picked.isNull() || row < 0)
        return;
    // Reduced once, when picked.
    const QImage reduced
        = LQImageCompress::compressImage(ui::Image(picked), kImageFit, kImageBytes).bitmap();
    // A row past the end appends rather than leaving a hole: with 2 pictures held, row 5 lands at
    // index 2. At six pictures nothing more is added.
    if (row < m_imageArray.size())
        m_imageArray[row] = reduced;
    else if (m_imageArray.size() < kMaxImages)
        m_imageArray.append(reduced);
    m_collectionView->reloadData();
}

bool LQReportViewController::textView(LQTextView &, ui::TextRange, const QString &replacementText)
{
    // Return sends the report and is kept out of the text. Only a lone line break counts, so a
    // longer replacement that contains one is accepted as text.
    if (replacementText == QLatin1String("\n")) {
        onNavigationButtonBarAction();
        return false;
    }
    return true;
}

void LQReportViewController::onNavigationButtonBarAction()
{
    // Disabling the button is not enough, because the Return key reaches this method too.
    if (m_sending)
        return;
    const QString reason = trimmedBlanks(m_textView->text());
    if (reason.isEmpty()) {
        LQDialogView::showDialog(kEmptyReason);
        return;
    }
    // Set only after the reason has passed the check, so an empty reason leaves the form ready for
    // another try.
    m_sending = true;
    m_reportButton->setEnabled(false);
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    QList<QByteArray> images;
    for (const QImage &image : m_imageArray)
        images << LQImageCompress::jpegData(ui::Image(image), kFullQuality);
    // Both answers go through one weak handler, so a reply that comes after the screen is gone
    // does nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto finish = [weak](bool success, const QString &msg) {
        if (auto self = std::static_pointer_cast<LQReportViewController>(weak.lock()))
            self->sendFinished(success, msg);
    };
    LQZoneHttpRequest::reportUserWithFid(
        fid, reason, images, [finish] { finish(true, {}); },
        [finish](const QString &msg, int) { finish(false, msg); });
}

void LQReportViewController::sendFinished(bool success, const QString &msg)
{
    // The form is made usable again before the result is looked at; after a failure the text and
    // pictures are still there to send again.
    m_sending = false;
    m_reportButton->setEnabled(true);
    LQLoadingView::dismissProgressViewWithView(view().get());
    if (!success) {
        LQDialogView::showDialog(msg);
        return;
    }
    // The handler that called this holds a strong pointer, so the controller outlives its own pop.
    popViewController();
    LQDialogView::showDialog(QStringLiteral("举报成功"));
}
