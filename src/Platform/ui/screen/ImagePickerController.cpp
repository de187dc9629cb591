/*
 * Shows a grid with the pictures of an album folder or a single camera frame, and hands the tapped
 * one to the delegate. reloadPictures() fills m_pictures and the grid in the same order, so the
 * index of a tap finds its path. The camera frame has an empty path, and its image waits in
 * m_capture. Album files are decoded small for the grid and read in full only when picked. The
 * picker does not close itself; it only tells the delegate. The authorization status and camera
 * source are shared by all pickers.
 */
#include "ImagePickerController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "ImagePickerGridView.h"
#include "LayoutHookView.h"
#include "NavigationBar.h"
#include "RunLoop.h"
#include "Screen.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

namespace ui
{

namespace
{
ImagePickerController::Authorization g_authorization
    = ImagePickerController::Authorization::Authorized;
constexpr int kThumbnailPixels = 180;
const QSize kCameraFrameSize(720, 1280);
const QStringList kPictureFilters { "*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.webp" };

// A static inside a function is built on first use, so the source can be set even during static
// initialization. The reference lets setter and reader share the one object.
ImagePickerController::CameraSource &cameraSource()
{
    static ImagePickerController::CameraSource source;
    return source;
}

CameraCapture testPictureCapture()
{
    // Read once, so the time painted in the picture and the date in the metadata agree.
    const qint64 now = platform::RunLoop::main().epochMs();
    CameraCapture capture;
    capture.image = ImagePickerController::cameraTestPicture(now);
    capture.metadata = { { "Orientation", 1 },
        { "{Exif}",
            QVariantMap { { "DateTimeOriginal",
                QDateTime::fromMSecsSinceEpoch(now).toString("yyyy:MM:dd HH:mm:ss") } } } };
    return capture;
}

QImage cropCentreSquare(const QImage &image)
{
    // A 720 x 1280 image gives a side of 720 cut from (0, 280).
    const int side = std::min(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}
} // namespace

ImagePickerController::ImagePickerController() = default;
ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(Source source)
{
    if (source == Source::Camera)
        return platform::Settings::shared().value("camera") != QLatin1String("off");
    return true;
}

ImagePickerController::Authorization ImagePickerController::authorizationStatus()
{
    return g_authorization;
}

void ImagePickerController::setAuthorizationStatus(Authorization status)
{
    g_authorization = status;
}

void ImagePickerController::setCameraSource(CameraSource source)
{
    cameraSource() = std::move(source);
}

void ImagePickerController::setSourceType(Source source)
{
    m_source = source;
    // Before loading there is no grid to fill; loadView() will read the new source.
    if (isViewLoaded())
        reloadPictures();
}

void ImagePickerController::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::white);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    m_grid = std::make_shared<ImagePickerGridView>(
        root->bounds().adjusted(0, NavigationBar::kHeight, 0, 0));
    m_grid->setTapHandler([this](int index) { pickPicture(index); });
    root->addSubview(m_grid);
    m_bar = std::make_shared<NavigationBar>();
    root->addSubview(m_bar);
    navigationItem().setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("取消"), [this] { cancel(); }));
    m_bar->showItem(&navigationItem(), {});
    setView(root);
    // Must come after m_grid is created, as both sources write to it.
    reloadPictures();
}

void ImagePickerController::viewWillAppear(bool)
{
    // Reading again on each appearance picks up files added or removed meanwhile, or takes a new
    // camera frame.
    reloadPictures();
}

void ImagePickerController::viewDidLayoutSubviews()
{
    const QRectF area = viewIfLoaded()->bounds();
    m_bar->setFrame(QRectF(0, 0, area.width(), NavigationBar::kHeight));
    m_grid->setFrame(area.adjusted(0, NavigationBar::kHeight, 0, 0));
}

void ImagePickerController::reloadPictures()
{
    m_pictures.clear();
    if (m_source == Source::Camera) {
        setTitle(QStringLiteral("拍照"));
        m_capture = cameraSource() ? cameraSource()() : testPictureCapture();
        // The empty path is the mark by which pickPicture() knows the camera frame.
        m_pictures.emplace_back();
        // The grid gets an upright copy, while m_capture keeps the image and its orientation apart
        // for the delegate.
        m_grid->setCameraFrame(Image(m_capture.image, 1, m_capture.orientation).uprightBitmap());
        return;
    }
    setTitle(QStringLiteral("照片"));
    const QString folder = platform::Settings::shared().value("album-dir");
    std::vector<QImage> thumbnails;
    if (!folder.isEmpty()) {
        const QFileInfoList files
            = QDir(folder).entryInfoList(kPictureFilters, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files) {
            QImageReader reader(file.absoluteFilePath());
            const QSize size = reader.size();
            // Setting the size before read() lets the reader deliver a small image: 4000 x 3000
            // becomes 240 x 180, with the shorter side filling the 180. When the size can't be
            // told in advance, the picture is read unscaled.
            if (size.isValid())
                reader.setScaledSize(size.scaled(
                    kThumbnailPixels, kThumbnailPixels, Qt::KeepAspectRatioByExpanding));
            const QImage thumbnail = reader.read();
            if (thumbnail.isNull())
                continue; // not a picture after all
            // Path and thumbnail are added together and only after a successful read, so a skipped
            // file does not shift the indices.
            m_pictures.push_back(file.absoluteFilePath());
            thumbnails.push_back(thumbnail);
        }
    }
    m_grid->setThumbnails(std::move(thumbnails));
}

QRectF ImagePickerController::pictureRect(int index) const
{
    // Before the view is loaded there are no cells, so the result is a null rectangle.
    if (!m_grid)
        return {};
    return m_grid->convertRectTo(m_grid->cellRect(index), viewIfLoaded());
}

void ImagePickerController::pickPicture(int index)
{
    if (index < 0 || index >= numberOfPictures() || !m_delegate)
        return;
    PickedImage result;
    const QString &path = m_pictures[index];
    if (path.isEmpty()) {
        result.originalImage = m_capture.image;
        result.orientation = m_capture.orientation;
        result.mediaMetadata = m_capture.metadata;
    } else {
        // A file that can't be read any more gives a null image. The delegate still receives the
        // result, without an edited image.
        result.originalImage = QImage(path);
    }
    if (m_editing && !result.originalImage.isNull())
        result.editedImage = cropCentreSquare(result.originalImage);
    // The delegate may drop its last reference to the picker during the call.
    auto keepAlive = shared_from_this();
    m_delegate->didFinishPicking(*this, result);
}

void ImagePickerController::cancel()
{
    auto keepAlive = shared_from_this();
    if (m_delegate)
        m_delegate->didCancel(*this);
}

QImage ImagePickerController::cameraTestPicture(qint64 epochMs)
{
    QImage frame(kCameraFrameSize, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient gradient(0, 0, frame.width(), frame.height());
    gradient.setColorAt(0, QColor(0x3A, 0x7B, 0xD5));
    gradient.setColorAt(1, QColor(0xE6, 0x5C, 0x8A));
    painter.fillRect(frame.rect(), gradient);
    // For a frame 720 wide each bar is 90 wide; they start at y = 426 and are 213 high, and the
    // time stands below them from y = 853.
    const int bar = frame.width() / 8;
    const QColor bars[]
        = { Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black };
    for (int i = 0; i < 8; ++i)
        painter.fillRect(QRect(i * bar, frame.height() / 3, bar, frame.height() / 6), bars[i]);
    painter.setFont(Font::system(48));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, frame.height() * 2 / 3, frame.width(), 80), Qt::AlignCenter,
        QDateTime::fromMSecsSinceEpoch(epochMs).toString("yyyy-MM-dd HH:mm:ss"));
    return frame;
}

} // namespace ui
