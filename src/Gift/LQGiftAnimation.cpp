/*
 * Provides the common part of gift animations: a registry that creates one by type, the start and
 * end of a run, and the strip with the sender's face, level badge, text and gift count. The first
 * model given to addGiftLabelWithModel builds the strip; later ones can only raise its count. A
 * broadcast builds the same views from a dictionary, with coloured stretches of text and no count.
 * Showing, dismissing and count updates do nothing until the strip has a parent, so it has to be
 * added before a run starts.
 */
#include "LQGiftAnimation.h"

#include "AnimationGroup.h"
#include "Conversions.h"
#include "Font.h"
#include "ImageView.h"
#include "KeyframeAnimation.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQGiftDataModel.h"
#include "LQGiftStyle.h"
#include "LQGlobalGiftAnimation.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "UserText.h"
#include "ViewAnimation.h"
#include "WebImageLoading.h"

#include <QHash>
#include <QRegularExpression>

using namespace LQGiftStyle;

namespace
{

// Fractions of the face's side. On a face of 40 the badge is 20 by 16 at (24, 24): it ends level
// with the face's bottom and sticks out 4 to the right.
constexpr qreal kBadgeOrigin = 0.6;
constexpr qreal kBadgeWidth = 0.5;
constexpr qreal kBadgeHeight = 0.4;
constexpr qreal kMinimumScale = 0.5;
constexpr qreal kCountGap = 5;
constexpr qreal kCountPadding = 10;
const QSizeF kCountMeasure(50, 22);
constexpr qreal kPopSec = 0.2;
constexpr qreal kFirstPopScaleSec = 0.3;
constexpr qreal kStripShowSec = 0.33;
constexpr qreal kStripHideSec = 0.25;
// Used both for the start of showing and the end of dismissing, so a strip shown again grows from
// the size it shrank to.
constexpr qreal kStripHiddenScale = 0.2;
constexpr qreal kFaceBorder = 1.0;

QHash<int, LQGiftAnimation::Maker> &makers()
{
    // A static inside the function exists from the first call on, so types can be registered even
    // during static initialisation of other source files.
    static QHash<int, LQGiftAnimation::Maker> table;
    return table;
}

std::shared_ptr<ui::KeyframeAnimation> countPop(qreal durationSec)
{
    auto pop = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("transform.scale"));
    // Ends at scale 1.0, the label's normal size, so nothing has to be reset afterwards.
    pop->values = { 2.5, 1.8, 0.9, 1.0 };
    pop->durationSec = durationSec;
    return pop;
}

QString textOf(const QVariant &value)
{
    return Conversions::stringWithObject(value);
}

qreal lineWidth(ui::Label &label, const QSizeF &limit)
{
    return label.sizeThatFits(limit).width();
}

// One "first-last" mark of a broadcast as a stretch of the text, or nothing
// when it is malformed or outside the text.
std::optional<std::pair<int, int>> markRange(const QVariant &mark, int textLength)
{
    // At most nine digits per number keep toInt within range. A single number marks one character.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9})\\s*)?$"));
    const QRegularExpressionMatch match = form.match(textOf(mark));
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
    // Positions count from 0 and the last one is included: "3-7" gives start 3 and length 5, but
    // needs a text of at least 8. "7-3" is refused.
    if (last < first || last >= textLength)
        return std::nullopt;
    return std::make_pair(first, last - first + 1);
}

} // namespace

struct LQGiftAnimation::SenderLine {
    ui::AttributedString text;
    std::shared_ptr<LQLevelDataModel> level;
};

// Global is built in and cannot be replaced through the registry. For an unregistered type the
// lookup gives an empty maker and the result is null, which callers must expect.
LQGiftAnimation::Ptr LQGiftAnimation::animationWithType(int type, const QRectF &frame)
{
    if (type == Global)
        return std::make_shared<LQGlobalGiftAnimation>(frame);
    const Maker maker = makers().value(type);
    return maker ? maker(frame) : nullptr;
}

LQGiftAnimation::Ptr LQGiftAnimation::animationWithType(
    int type, const QRectF &frame, const LQGiftAnimationModel::Ptr &model)
{
    Ptr animation = animationWithType(type, frame);
    if (animation)
        animation->setupAnimationModel(model);
    return animation;
}

// Registering a type again replaces its maker; an empty maker takes the type out of the table.
void LQGiftAnimation::registerAnimationType(int type, Maker maker)
{
    if (maker)
        makers().insert(type, std::move(maker));
    else
        makers().remove(type);
}

LQGiftAnimation::LQGiftAnimation(const QRectF &frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void LQGiftAnimation::setupAnimationModel(const LQGiftAnimationModel::Ptr &model)
{
    m_animationModel = model;
}

void LQGiftAnimation::setupAnimationDict(const QVariantMap &dict)
{
    m_globalAnimationDict = dict;
}

void LQGiftAnimation::startGiftAnimation()
{
    if (willBeginAnimation)
        willBeginAnimation();
    // The callback before this may still add the strip in time to be shown. A strip that is
    // already showing is put in its final state without repeating the zoom.
    showGiftMessageViewWithAnimation(!m_isGiftLabelShow);
    m_isAnimating = true;
}

void LQGiftAnimation::endGiftAnimation()
{
    // A set callback replaces the default dismissal, so hiding the strip is then up to that
    // callback.
    if (willEndAnimation)
        willEndAnimation();
    else
        dismissGiftMessageViewWithAnimation(true);
    m_isAnimating = false;
}

void LQGiftAnimation::removeGiftAnimation()
{
    // Cleared first because the parent may hold the last reference to this view. Neither
    // willEndAnimation nor the dismissal runs on this path.
    m_isAnimating = false;
    removeFromSuperview();
}

void LQGiftAnimation::setupUserinfoLabelView()
{
    const qreal w = width();
    // The background has no size yet; placeStrip sets it once the text has been measured, and the
    // strip is centred again after that.
    m_bgImageView = std::make_shared<ui::ImageView>();
    m_bgImageView->setImage(ui::Image::named(QStringLiteral("gift_animation_userInfo_bg"))
                                .resizableImage(ui::EdgeInsets { 0, 20, 0, 20 }));
    m_bgImageView->setCenterX(w / 2);
    addSubview(m_bgImageView);

    m_faceImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kStripFace, kStripFace));
    m_faceImageView->setImage(ui::Image::named(QStringLiteral("gift_animation_userInfo_face_bg")));
    m_bgImageView->addSubview(m_faceImageView);

    const qreal f = kStripFace;
    m_levelImageView = std::make_shared<ui::ImageView>(
        QRectF(kBadgeOrigin * f, kBadgeOrigin * f, kBadgeWidth * f, kBadgeHeight * f));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgImageView->addSubview(m_levelImageView);

    m_giftMessageLabel = std::make_shared<ui::Label>();
    m_giftMessageLabel->setMinimumScaleFactor(kMinimumScale);
    m_bgImageView->addSubview(m_giftMessageLabel);

    m_numberLabel = std::make_shared<ui::Label>(QRectF(0, kStripLineY, 10, kStripLineHeight));
    m_numberLabel->setMinimumScaleFactor(kMinimumScale);
    m_bgImageView->addSubview(m_numberLabel);
}

LQGiftAnimation::SenderLine LQGiftAnimation::senderLine(
    const LQGiftAnimationModel::Ptr &model) const
{
    SenderLine line;
    line.level = LQLevelTable::entryForLevel(model->fromLevel);
    const auto gift
        = LQCacheDataShare::shareStore()->giftModelArrayIndex().find<LQGiftDataModel>(model->gid);
    const QString sender = ui::UserText::name(model->fromNickname);
    // The two-argument arg fills both places in one pass, so a nickname containing "%2" stays as
    // typed. A gift missing from the index leaves its name empty.
    const QString text = kSenderFormat.arg(sender, gift ? gift->name : QString());
    ui::TextAttributes plain;
    plain.font = ui::Font::system(kSenderFontSize);
    plain.foregroundColor = Qt::white;
    line.text = ui::AttributedString(text, plain);
    // Without a level entry or a nickname the whole line stays white. Otherwise the level's colour
    // covers just the nickname's stretch.
    if (line.level && !sender.isEmpty()) {
        ui::TextAttributes name;
        name.foregroundColor = LQColor::colorWithHex(line.level->color);
        line.text.addAttributes(name, int(text.indexOf(sender)), int(sender.size()));
    }
    return line;
}

void LQGiftAnimation::loadFace(const QString &face, const QString &level, const QString &colorHex)
{
    LQImageViewWebImage::setRadiusImageWithURL(*m_faceImageView, face, m_faceImageView->size(),
        LQImageViewWebImage::kHalfWidthRadius, colorHex, kFaceBorder, level,
        ui::Image::named(QStringLiteral("gift_animation_userInfo_face_bg")));
}

void LQGiftAnimation::placeStrip(qreal contentWidth, qreal y)
{
    // Sets x to 0, so callers have to centre the strip afterwards.
    m_bgImageView->setFrame(QRectF(0, y, contentWidth + kStripPadding + kStripFace, kStripHeight));
}

bool LQGiftAnimation::stripOnScreen() const
{
    return m_bgImageView && m_bgImageView->superview();
}

void LQGiftAnimation::addGiftLabelWithModel(const LQGiftAnimationModel::Ptr &model)
{
    if (LQBaseModel::isNullWithModel(model))
        return;
    SenderLine line = senderLine(model);

    if (m_bgImageView) {
        const QString shown = m_numberLabel->text();
        // The count never goes down: with "x5" shown, a model with 3 is ignored and one with 6 is
        // passed on. mid(1) drops the "x". An empty label stands for a single gift, and the update
        // itself turns away counts below 2.
        if (shown.size() < 2 || LQGiftDataModel::integerValue(shown.mid(1)) < model->numValue())
            updateNumberLableWithModel(model, true);
        return;
    }

    setupUserinfoLabelView();
    const QString colorHex = line.level ? line.level->color : QString();
    loadFace(model->fromFace, model->level, colorHex);
    if (line.level)
        ui::WebImageLoading::setImage(
            *m_levelImageView, { .url = LQImageAddress::urlWithSubURLString(line.level->icon) });

    m_giftMessageLabel->setAttributedText(line.text);
    qreal w = lineWidth(
        *m_giftMessageLabel, QSizeF(ui::Screen::main().bounds().width(), kStripLineHeight));
    m_giftMessageLabel->setFrame(QRectF(kStripTextX, kStripLineY, w, kStripLineHeight));

    const qint64 num = model->numValue();
    // A single gift shows no number, and the strip is then as wide as the message needs.
    if (num < 2) {
        m_numberLabel->setText({});
    } else {
        m_numberLabel->setText(QStringLiteral("x%1").arg(num));
        m_numberLabel->setFont(ui::Font::system(kSenderFontSize));
        m_numberLabel->setTextColor(Qt::white);
        const qreal wn = lineWidth(*m_numberLabel, kCountMeasure);
        m_numberLabel->setFrame(QRectF(
            m_giftMessageLabel->frame().right() + kCountGap, kStripLineY, wn, kStripLineHeight));
        // The padding of 10 covers the gap of 5 before the number and leaves 5 after it. A message
        // of 120 and a number of 24 give 154, the same sum that setCount returns in
        // updateNumberLableWithModel.
        w += wn + kCountPadding;
    }
    placeStrip(w, height() - kStripHeight);
    m_bgImageView->setCenterX(width() / 2);
}

void LQGiftAnimation::updateNumberLableWithModel(
    const LQGiftAnimationModel::Ptr &model, bool animated)
{
    // The strip check also protects the labels used below, which exist once the strip has been
    // built. A count of 1 returns here, even when the sender's level has risen.
    if (!model || model->num.isEmpty() || model->numValue() <= 1 || !stripOnScreen())
        return;

    // Levels are compared as numbers, since as text "10" would sort before "9". The reference is
    // the model from setupAnimationModel, which stays unchanged here.
    if (m_animationModel
        && LQGiftDataModel::integerValue(m_animationModel->fromLevel)
            < LQGiftDataModel::integerValue(model->fromLevel)) {
        // The sender rose a level since the strip was drawn.
        SenderLine line = senderLine(model);
        loadFace(model->fromFace, model->level, line.level ? line.level->color : QString());
        if (line.level)
            ui::WebImageLoading::setImage(*m_levelImageView,
                { .url = LQImageAddress::urlWithSubURLString(line.level->icon) });
        m_giftMessageLabel->setAttributedText(line.text);
        const qreal w = lineWidth(
            *m_giftMessageLabel, QSizeF(ui::Screen::main().bounds().width(), kStripLineHeight));
        m_giftMessageLabel->setFrame(QRectF(kStripTextX, kStripLineY, w, kStripLineHeight));
    }

    // Has to be read before setCount fills the label, as it decides between the pop of an existing
    // number and the first appearance below.
    const bool hadCount = !m_numberLabel->text().isEmpty();
    // Fills and places the number, then returns the content width for moveStrip. It reads the
    // message frame when called, so a line redrawn for a new level is already taken into account.
    auto setCount = [this, model] {
        m_numberLabel->setText(QStringLiteral("x%1").arg(model->num));
        m_numberLabel->setFont(ui::Font::system(kSenderFontSize));
        m_numberLabel->setTextColor(Qt::white);
        const qreal wn = lineWidth(*m_numberLabel, kCountMeasure);
        const QRectF message = m_giftMessageLabel->frame();
        m_numberLabel->setFrame(
            QRectF(message.x() + message.width() + kCountGap, kStripLineY, wn, kStripLineHeight));
        return wn + kCountPadding + message.width();
    };
    auto moveStrip = [this](qreal contentWidth) {
        placeStrip(contentWidth, height() - kStripHeight);
        m_bgImageView->setCenterX(width() / 2);
    };

    if (!animated) {
        moveStrip(setCount());
        return;
    }
    if (hadCount) {
        const qreal c = setCount();
        ui::LayerAnimator::shared().add(*m_numberLabel, countPop(kPopSec));
        // The block holds c by reference and therefore has to run before animate returns.
        ui::ViewAnimation::animate(kPopSec, [&] { moveStrip(c); });
        return;
    }
    // A first number stays hidden while the strip widens for 0.2 s. Shown at once, it would stand
    // outside the old background.
    m_numberLabel->setAlpha(0);
    const qreal c = setCount();
    auto fade = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    fade->values = { 0.0, 1.0 };
    fade->durationSec = kPopSec;
    fade->fillMode = ui::Animation::FillMode::Forwards;
    fade->removedOnCompletion = false;
    auto group = std::make_shared<ui::AnimationGroup>();
    group->animations = { countPop(kFirstPopScaleSec), fade };
    group->durationSec = kPopSec;
    // The completion runs later, when the label may be gone. A weak reference keeps it from
    // prolonging the label's life, and it then does nothing.
    std::weak_ptr<ui::Label> label = m_numberLabel;
    ui::ViewAnimation::animate(
        kPopSec, [&] { moveStrip(c); },
        [label, group](bool) {
            if (auto shown = label.lock()) {
                shown->setAlpha(1);
                ui::LayerAnimator::shared().add(*shown, group);
            }
        });
}

void LQGiftAnimation::showGiftMessageViewWithAnimation(bool animated)
{
    // Returns before the flag is set, so a strip added later still gets its animated entrance.
    if (!stripOnScreen())
        return;
    m_isGiftLabelShow = true;
    if (!animated) {
        // Undoes the small scale and zero alpha that an animated dismissal leaves behind.
        m_bgImageView->setTransform(QTransform());
        m_bgImageView->setAlpha(1);
        return;
    }
    // The starting state is set outside the animated block, which then leads from it to full size
    // and full alpha.
    m_bgImageView->setTransform(QTransform::fromScale(kStripHiddenScale, kStripHiddenScale));
    m_bgImageView->setAlpha(0);
    ui::ViewAnimation::animate(kStripShowSec, 0, ui::ViewAnimation::CurveEaseOut, [this] {
        m_bgImageView->setTransform(QTransform());
        m_bgImageView->setAlpha(1);
    });
}

// Hides the strip but leaves it in its parent, so a later show can bring the same views back.
void LQGiftAnimation::dismissGiftMessageViewWithAnimation(bool animated)
{
    if (!stripOnScreen())
        return;
    m_isGiftLabelShow = false;
    if (!animated) {
        m_bgImageView->setAlpha(0);
        return;
    }
    ui::ViewAnimation::animate(kStripHideSec, 0, ui::ViewAnimation::CurveEaseIn, [this] {
        m_bgImageView->setTransform(QTransform::fromScale(kStripHiddenScale, kStripHiddenScale));
        m_bgImageView->setAlpha(0);
    });
}

void LQGiftAnimation::addGlobalGiftLabelWithDict(const QVariantMap &dict)
{
    if (dict.isEmpty())
        return;
    setupUserinfoLabelView();
    const QVariantMap info = dict.value("info").toMap();
    // A broadcast without its text shows an empty line.
    const QString content = textOf(info.value("content"));
    ui::TextAttributes plain;
    plain.font = ui::Font::system(kSenderFontSize);
    plain.foregroundColor = Qt::white;
    ui::AttributedString text(content, plain);

    // Marks and colours come from the server: a malformed or out-of-range
    // mark, or one without a readable colour, is skipped.
    const QVariantMap tips = info.value("tips").toMap();
    const QVariantList marks = tips.value("mark").toList();
    const QVariantList colors = tips.value("color").toList();
    // The mark and the colour at the same index belong together, so a skipped mark does not shift
    // the later ones. In a text of 10 characters "0-3" colours the first four, while "8-12" is
    // dropped because it runs past the end.
    for (int i = 0; i < marks.size(); ++i) {
        const auto range = markRange(marks.at(i), int(content.size()));
        if (!range || i >= colors.size())
            continue;
        // colorWithHex answers transparent for anything but a colour.
        const QColor color = LQColor::colorWithHex(textOf(colors.at(i)));
        if (color.alpha() == 0)
            continue;
        ui::TextAttributes colored;
        colored.foregroundColor = color;
        text.addAttributes(colored, range->first, range->second);
    }
    m_giftMessageLabel->setAttributedText(text);
    const qreal w = lineWidth(
        *m_giftMessageLabel, QSizeF(ui::Screen::main().bounds().width(), kStripLineHeight));

    const QVariantMap user = dict.value("user").toMap();
    const QString level = textOf(user.value("level"));
    const auto entry = LQLevelTable::entryForLevel(level);
    // Without a level entry the badge gets no picture and the face is loaded with an empty colour.
    if (entry)
        ui::WebImageLoading::setImage(
            *m_levelImageView, { .url = LQImageAddress::urlWithSubURLString(entry->icon) });
    loadFace(textOf(user.value("face")), level, entry ? entry->color : QString());

    m_giftMessageLabel->setFrame(QRectF(kStripTextX, kStripLineY, w, kStripLineHeight));
    // A broadcast strip sits at the top of the view, whereas a gift strip sits at the bottom edge.
    placeStrip(w, 0);
    m_bgImageView->setCenterX(center().x());
}
