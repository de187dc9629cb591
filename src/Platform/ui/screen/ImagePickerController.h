#pragma once

#include "Image.h"
#include "ViewController.h"

#include <QImage>
#include <QVariantMap>

#include <functional>

namespace ui
{

class ImagePickerController;
class NavigationBar;

// What a pick gives: the picture as stored or taken, and the square crop
// when editing was on. A camera pick also says how the picture lies (the
// bitmap is as the sensor gave it) and what the capture recorded.
struct PickedImage {
    QImage originalImage;
    QImage editedImage;
    Image::Orientation orientation = Image::Orientation::Up;
    QVariantMap mediaMetadata;
};

// One frame of a camera, as the sensor gave it.
struct CameraCapture {
    QImage image;
    Image::Orientation orientation = Image::Orientation::Up;
    QVariantMap metadata;
};

class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPicking(ImagePickerController &picker, const PickedImage &result) = 0;
    virtual void didCancel(ImagePickerController &picker) = 0;
};

// Picks one picture: from the photo album (the pictures of the folder named
// by the "album-dir" setting, newest first) or from the camera (a generated
// test picture, as the desktop has no camera the kit can rely on). With
// editing on, the centre square is the edited picture.
class ImagePickerController : public ViewController
{
public:
    enum class Source { PhotoLibrary = 0, Camera = 1 };
    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

    ImagePickerController();
    ~ImagePickerController() override;

    Source sourceType() const { return m_source; }
    void setSourceType(Source source);
    bool allowsEditing() const { return m_editing; }
    void setAllowsEditing(bool editing) { m_editing = editing; }
    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate = delegate; }

    // Whether a source can be offered: the album always, the camera unless
    // the "camera" setting is "off".
    static bool isSourceTypeAvailable(Source source);
    // The album's permission; the desktop grants it unless a test says otherwise.
    static Authorization authorizationStatus();
    static void setAuthorizationStatus(Authorization status);

    // What the picker offers (album pictures, or the one camera frame).
    int numberOfPictures() const { return int(m_pictures.size()); }
    // As a tap on a picture (or the shutter) would.
    void pickPicture(int index);
    void cancel();
    // Where picture index is drawn, in this controller's view.
    QRectF pictureRect(int index) const;
    static QImage cameraTestPicture(qint64 epochMs);
    // Where camera frames come from (a real camera of the media layer, or a
    // test's); none: the generated test picture, upright.
    using CameraSource = std::function<CameraCapture()>;
    static void setCameraSource(CameraSource source);

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void reloadPictures();

    Source m_source = Source::PhotoLibrary;
    bool m_editing = false;
    ImagePickerControllerDelegate *m_delegate = nullptr;
    std::vector<QString> m_pictures; // file paths; empty path: the camera frame
    CameraCapture m_capture;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<class ImagePickerGridView> m_grid;
};

} // namespace ui
