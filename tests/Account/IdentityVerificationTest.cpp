#include "AccountScreenFixture.h"
#include "ActionSheet.h"
#include "Button.h"
#include "ImageView.h"
#include "LQActionSheetView.h"
#include "LQTextView.h"
#include "LQVerifyPersonalIDView.h"
#include "LQVerifyPersonalIDViewController.h"
#include "Log.h"
#include "StandinApi.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QTemporaryDir>

namespace
{

// Lists files in subfolders too. The iterator promises no order, so the list is sorted to let two
// snapshots be compared directly.
QStringList filesUnder(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Bytes that don't decode give an invalid colour, whose channels read 0, so the brightness checks
// fail instead of reading a pixel of a null image.
QColor centreColour(const QByteArray &jpeg)
{
    QImage image = QImage::fromData(jpeg);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

class IdentityVerificationTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ASSERT_TRUE(album.isValid());
        // Two album pictures: the newest (index 0) blue, the older red.
        writeAlbumPicture("a-red.png", Qt::red, QDateTime::currentDateTime().addSecs(-60));
        writeAlbumPicture("b-blue.png", Qt::blue, QDateTime::currentDateTime());
        // Set before the screen exists, so that its picker finds the test's pictures and not those
        // of the machine.
        platform::Settings::shared().set("album-dir", album.path());
        signInAsXiaoming();
        settleSignIn();
        screen = std::make_shared<LQVerifyPersonalIDViewController>();
        show(screen);
    }
    // The settings are shared by the whole process. Both are put back here, so that a test that
    // stops early can't leave the camera off or a deleted album folder for the next one.
    void TearDown() override
    {
        platform::Settings::shared().set("album-dir", "");
        platform::Settings::shared().set("camera", "on");
        screen.reset();
        AccountScreenTest::TearDown();
    }
    void writeAlbumPicture(const QString &name, Qt::GlobalColor colour, const QDateTime &when)
    {
        QImage picture(80, 50, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = album.filePath(name);
        ASSERT_TRUE(picture.save(path));
        // The time is set after the save, because writing the picture would stamp it with the
        // current time, and setFileTime needs an open file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(when, QFileDevice::FileModificationTime);
    }
    LQVerifyPersonalIDView &form() { return *screen->verifyView(); }
    // Sends single key presses, so the field filters each character as it comes. It adds to the
    // text already there, and gives up the focus at the end so that the keyboard leaves the form.
    void typeIntoView(LQTextView *field, const QString &text)
    {
        field->becomeFirstResponder();
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
        field->resignFirstResponder();
    }
    void chooseInSheet(int index)
    {
        // The action sheet is a shared one, so it must be checked for being on show before a
        // button's rectangle is used.
        auto sheet = LQActionSheetView::shareView()->actionSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        window->tap(sheet->convertRectTo(sheet->buttonRect(index), nullptr).center());
        advance(kSettleMs);
    }
    // Picks album picture index for the photo slot tag, as a person would.
    void pickPhoto(int tag, int picture)
    {
        // Tag 1 is the front of the card, sent as idone; tag 2 is the back, sent as idtwo.
        tap(tag == 1 ? *form().IDImageBtn1() : *form().IDImageBtn2());
        chooseInSheet(LQVerifyPersonalIDViewController::Album);
        ui::ImagePickerController *picker = screen->imagePicker();
        ASSERT_TRUE(picker);
        // Exactly the two pictures from SetUp; any other count would mean that the picture index
        // no longer says which colour is picked.
        ASSERT_EQ(picker->numberOfPictures(), 2);
        window->tap(picker->view()->convertRectTo(picker->pictureRect(picture), nullptr).center());
        advance(kSettleMs);
    }
    void fillTexts(const QString &name, const QString &number)
    {
        typeIntoView(form().realNameTextView(), name);
        typeIntoView(form().IDNumberTextView(), number);
    }
    // Goes through all requests, so the latest upload wins; null when none was sent.
    const StandinHttpRequest *lastUpload()
    {
        const StandinHttpRequest *found = nullptr;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == "user/rna.html")
                found = &request;
        }
        return found;
    }

    // The folder and its pictures are deleted along with the fixture.
    QTemporaryDir album;
    std::shared_ptr<LQVerifyPersonalIDViewController> screen;
};

} // namespace

TEST_F(IdentityVerificationTest, NumberFieldRefusesChineseAndPunctuation)
{
    // Digits, X in either case and the space pass. One refused character rejects the whole text it
    // comes in: "12-3" fails although its digits alone would pass.
    const std::pair<QString, bool> cases[] = {
        { "1", true },
        { "X", true },
        { "x", true },
        { " ", true },
        { "12345X", true },
        { ".", false },
        { "。", false },
        { ",", false },
        { "，", false },
        { "中", false },
        { "1中", false },
        { "12-3", false },
    };
    for (const auto &[text, accepted] : cases)
        EXPECT_EQ(LQVerifyPersonalIDView::acceptsIDNumberText(text), accepted)
            << text.toStdString();

    // Typed one character at a time, so only the refused ones drop out and the rest stay in order.
    typeIntoView(form().IDNumberTextView(), "1.2,3。X中4");
    EXPECT_EQ(form().IDNumberTextView()->text(), "123X4");
    // Comes on top of the five characters already in the field, and the length stops at 18.
    typeIntoView(form().IDNumberTextView(), "12345678901234567890");
    EXPECT_EQ(form().IDNumberTextView()->text().size(), 18);
    typeIntoView(form().realNameTextView(), "张三.");
    EXPECT_EQ(form().realNameTextView()->text(), "张三.") << "only the number field filters";
}

TEST_F(IdentityVerificationTest, FormReportsOneProblemAtATimeAndSendsNothing)
{
    struct Case {
        QString name;
        QString number;
        bool front;
        QString toast;
    };
    // The checks run in the order name, number, photos. The first case also lacks the back photo,
    // yet only the missing name is reported.
    const Case cases[] = {
        { "", "1", true, "请填写姓名" },
        { "张三", "", true, "请填写正确的身份证号码" },
        { "张三", "1", false, "请上传身份证正反面照片" },
    };
    pickPhoto(1, 0);
    bool frontPicked = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        form().realNameTextView()->setText(c.name);
        form().IDNumberTextView()->setText(c.number);
        // The last case needs a form with the back photo only, and the front was picked before the
        // loop, so a new screen takes the old one's place. The texts set above went to the old
        // form and are set again.
        if (frontPicked && !c.front) {
            // A fresh form: only a pick sets a slot's photo.
            screen = std::make_shared<LQVerifyPersonalIDViewController>();
            show(screen);
            form().realNameTextView()->setText(c.name);
            form().IDNumberTextView()->setText(c.number);
            pickPhoto(2, 0);
            frontPicked = false;
        }
        clearToast();
        tap(*form().submitBtn());
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(form().submitBtn()->isEnabled());
    }
    EXPECT_FALSE(sentPaths().contains("user/rna.html"));
}

TEST_F(IdentityVerificationTest, BackPickedFirstStillGoesAsIdtwoAndNothingReachesTheDisk)
{
    const QString dataDir = platform::Settings::shared().value("data-dir");
    // Snapshots from before the picks, so that a copy made while picking is noticed as well as one
    // made by the upload.
    const QStringList filesBefore = filesUnder(dataDir);
    const QStringList albumBefore = filesUnder(album.path());
    fillTexts("张三", "1");
    // Picked in the reverse of the slots' order, so that an upload that numbers the photos by the
    // order of picking would swap them.
    pickPhoto(2, 1); // the red picture to the back
    pickPhoto(1, 0); // the blue picture to the front
    EXPECT_EQ(screen->image2().pixelColor(1, 1), QColor(Qt::red));
    // Drops the lines of the sign-in and the picks, so that the check at the end covers only the
    // submission.
    logLines.clear();
    tap(*form().submitBtn());
    waitIdle(*screen);

    const StandinHttpRequest *upload = lastUpload();
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->params.value("realname").toString(), "张三");
    EXPECT_EQ(upload->params.value("idnumber").toString(), "1")
        << "a single digit passes: the server judges";
    // Keyed by part name, so the order of the parts in the body doesn't matter.
    QMap<QString, QByteArray> parts;
    for (const StandinUploadPart &part : upload->parts)
        parts.insert(part.name, part.data);
    ASSERT_TRUE(parts.contains("idone") && parts.contains("idtwo"));
    // JPEG changes colours slightly, so a strong channel is enough and an exact match isn't asked
    // for.
    EXPECT_GT(centreColour(parts["idone"]).blue(), 200);
    EXPECT_GT(centreColour(parts["idtwo"]).red(), 200);

    EXPECT_TRUE(screen->verifyView()->superview() == nullptr) << "the form goes";
    EXPECT_FALSE(screen->successView()->isHidden());
    EXPECT_EQ(filesUnder(album.path()), albumBefore);
    // Files already in the data folder may stay or go, but no new name may appear.
    for (const QString &file : filesUnder(dataDir))
        EXPECT_TRUE(filesBefore.contains(file)) << "new file: " << file.toStdString();
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("张三")) << line.toStdString();
}

TEST_F(IdentityVerificationTest, AFailedUploadKeepsTheFormAndReenablesSubmit)
{
    // Answers the upload with an error whose message the screen must show as its toast.
    service.api().addHandler(
        "user/rna.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-5, "认证服务繁忙"); },
        StandinApi::Access::SignedIn);
    fillTexts("张三", "110101199001011234");
    pickPhoto(1, 0);
    pickPhoto(2, 1);
    tap(*form().submitBtn());
    // tap() advances the clock only before it touches, so this looks at the button directly after
    // the submission.
    EXPECT_FALSE(form().submitBtn()->isEnabled()) << "disabled while the upload runs";
    waitIdle(*screen);
    EXPECT_EQ(toast(), "认证服务繁忙");
    EXPECT_TRUE(form().submitBtn()->isEnabled());
    EXPECT_TRUE(screen->successView()->isHidden());
    // The texts and the photos must survive the failure, so that the user can submit again without
    // filling in the form anew.
    EXPECT_EQ(form().realNameTextView()->text(), "张三");
    EXPECT_FALSE(form().IDImageBtn2()->image().isNull());
    // The error path must keep the name and the number out of the log too.
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("110101199001011234") || line.contains("张三"))
            << line.toStdString();
}

TEST_F(IdentityVerificationTest, ACameraThatIsOffGivesItsToastAndNoPicker)
{
    // Switched off before the sheet opens; the sheet still offers the camera, and only choosing it
    // gives the refusal.
    platform::Settings::shared().set("camera", "off");
    tap(*form().IDImageBtn1());
    chooseInSheet(LQVerifyPersonalIDViewController::Camera);
    EXPECT_EQ(toast(), "请打开权限以使用手机摄像头");
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(form().IDImageBtn1()->image().isNull());
    // The slot is remembered from the tap on its button, even though no picture followed.
    EXPECT_EQ(screen->currentTag(), 1);
}
