/*
 * Loads the themable pictures on demand and keeps them. Each picture or list sits in an optional
 * field: its getter fills an empty field with the default and returns a copy, and its setter
 * stores a usable value or empties the field. A macro stamps out the plain single images from one
 * list, while the centre tab's pair goes through centerImage, which also changes a flag. The group
 * resets only empty fields, so defaults are loaded again at the next read and not before.
 */
#include "LQThemeImageCenter.h"

namespace
{

constexpr qreal kGiftAnimationSec = 1.6;
constexpr int kNormalBubbles = 8; // "live_bubble_1" to "live_bubble_8"
constexpr int kSpecialBubbles = 7; // "live_bubble_9" to "live_bubble_15"

// Both ends follow from first and count: first 9 and count 7 give the numbers 9 to 15, in order.
QList<ui::Image> numbered(const QString &prefix, int first, int count)
{
    QList<ui::Image> images;
    for (int i = first; i < first + count; ++i)
        images << ui::Image::named(prefix + QString::number(i));
    return images;
}

// A stored value, or the default built, stored and answered.
template <class T, class Make> T loaded(std::optional<T> &field, Make make)
{
    // Only an empty field calls make. A default that came back as a null image still fills the
    // field, so it is not looked up again on every read.
    if (!field)
        field = make();
    return *field;
}

// The caller says what counts as empty, because the test differs by type: isNull() for pictures
// and animations, isEmpty() for lists. Storing an empty value therefore brings the default back at
// the next read.
template <class T> void store(std::optional<T> &field, const T &value, bool empty)
{
    if (empty)
        field.reset();
    else
        field = value;
}

} // namespace

LQThemeImageCenter &LQThemeImageCenter::sharedCenter()
{
    static LQThemeImageCenter center;
    return center;
}

// The ## joins m_ to the getter's name, so the row for searchImage_normal reads and writes
// m_searchImage_normal, the member that the header declares from the same list.
#define LQ_THEME_IMAGE_DEFINITIONS(getter, setter, defaultName)                                    \
    ui::Image LQThemeImageCenter::getter()                                                         \
    {                                                                                              \
        return loaded(m_##getter, [] { return ui::Image::named(QStringLiteral(defaultName)); });   \
    }                                                                                              \
    void LQThemeImageCenter::setter(const ui::Image &image)                                        \
    {                                                                                              \
        store(m_##getter, image, image.isNull());                                                  \
    }
// A new row in the list gets its member, declarations and definitions from the macros, but its
// reset has to be added by hand to the matching group below.
LQ_THEME_IMAGES(LQ_THEME_IMAGE_DEFINITIONS)
#undef LQ_THEME_IMAGE_DEFINITIONS

ui::Image LQThemeImageCenter::centerImage(std::optional<ui::Image> &field, const char *defaultName)
{
    // The flag is cleared only by the read that loads the default. Later reads return the kept
    // picture and leave the flag alone, so a value set in between survives.
    if (!field) {
        field = ui::Image::named(QString::fromLatin1(defaultName));
        m_isTabBarCenterImageOn = false;
    }
    return *field;
}

ui::Image LQThemeImageCenter::tabBarCenterImage_normal()
{
    return centerImage(m_tabBarCenterImage_normal, "tabImage_48");
}

void LQThemeImageCenter::setTabBarCenterImage_normal(const ui::Image &image)
{
    // Storing a picture does not turn the flag on; whoever sets the picture sets the flag
    // separately.
    store(m_tabBarCenterImage_normal, image, image.isNull());
}

ui::Image LQThemeImageCenter::tabBarCenterImage_highlight()
{
    return centerImage(m_tabBarCenterImage_highlight, "tabImage_60");
}

void LQThemeImageCenter::setTabBarCenterImage_highlight(const ui::Image &image)
{
    store(m_tabBarCenterImage_highlight, image, image.isNull());
}

// The gift button's default animation: the second frame holds for five of
// its eight steps.
LQAnimatedImage LQThemeImageCenter::defaultGiftAnimation()
{
    const ui::Image first = ui::Image::named(QStringLiteral("live_chat_icon_gift_1"));
    const ui::Image second = ui::Image::named(QStringLiteral("live_chat_icon_gift_2"));
    // Eight steps over 1.6 s are 0.2 s each, so the closing run of the second frame lasts 1.0 s.
    return { { first, second, first, second, second, second, second, second }, kGiftAnimationSec };
}

LQAnimatedImage LQThemeImageCenter::liveGiftImage_normal()
{
    return loaded(m_liveGiftImage_normal, defaultGiftAnimation);
}

void LQThemeImageCenter::setLiveGiftImage_normal(const LQAnimatedImage &image)
{
    store(m_liveGiftImage_normal, image, image.isNull());
}

LQAnimatedImage LQThemeImageCenter::liveGiftImage_highlight()
{
    // The highlighted animation has the same default as the normal one but its own field, so a
    // theme can replace either alone.
    return loaded(m_liveGiftImage_highlight, defaultGiftAnimation);
}

void LQThemeImageCenter::setLiveGiftImage_highlight(const LQAnimatedImage &image)
{
    store(m_liveGiftImage_highlight, image, image.isNull());
}

QList<ui::Image> LQThemeImageCenter::bubbles_normal()
{
    return loaded(m_bubbles_normal,
        [] { return numbered(QStringLiteral("live_bubble_"), 1, kNormalBubbles); });
}

void LQThemeImageCenter::setBubbles_normal(const QList<ui::Image> &images)
{
    store(m_bubbles_normal, images, images.isEmpty());
}

QList<ui::Image> LQThemeImageCenter::bubbles_special()
{
    return loaded(m_bubbles_special, [] {
        // Starts right after the normal bubbles, at 8 + 1 = 9, so changing kNormalBubbles also
        // shifts this range.
        return numbered(QStringLiteral("live_bubble_"), kNormalBubbles + 1, kSpecialBubbles);
    });
}

void LQThemeImageCenter::setBubbles_special(const QList<ui::Image> &images)
{
    store(m_bubbles_special, images, images.isEmpty());
}

QList<ui::Image> LQThemeImageCenter::activityRedPackets()
{
    // The default is a list of one picture, numbered 1.
    return loaded(m_activityRedPackets,
        [] { return numbered(QStringLiteral("live_activity_redpacket_"), 1, 1); });
}

void LQThemeImageCenter::setActivityRedPackets(const QList<ui::Image> &images)
{
    store(m_activityRedPackets, images, images.isEmpty());
}

void LQThemeImageCenter::getUpdateThemeButtonImageWithSuccess(
    const std::function<void()> &, const std::function<void()> &)
{
}

void LQThemeImageCenter::checkThemeImage() { }

void LQThemeImageCenter::setDefaultImage()
{
    // Getters hand out copies, so a screen shows the defaults only after it reads them again.
    resetSearchImage();
    resetTabBarImage();
    resetBubblesImage();
    resetLiveChatToolImage();
    resetRedPacketImage();
}

void LQThemeImageCenter::resetSearchImage()
{
    m_searchImage_normal.reset();
    m_searchImage_highlight.reset();
}

void LQThemeImageCenter::resetTabBarImage()
{
    m_tabBarLeftImage_normal.reset();
    m_tabBarLeftImage_highlight.reset();
    // Emptying the centre pair means the next read of either one also turns isTabBarCenterImageOn
    // off.
    m_tabBarCenterImage_normal.reset();
    m_tabBarCenterImage_highlight.reset();
    m_tabBarRightImage_normal.reset();
    m_tabBarRightImage_highlight.reset();
}

void LQThemeImageCenter::resetBubblesImage()
{
    m_bubbles_normal.reset();
    m_bubbles_special.reset();
}

void LQThemeImageCenter::resetLiveChatToolImage()
{
    m_liveMessageImage_normal.reset();
    m_liveMessageImage_highlight.reset();
    m_liveGiftImage_normal.reset();
    m_liveGiftImage_highlight.reset();
    m_liveShareImage_normal.reset();
    m_liveShareImage_highlight.reset();
    m_liveCameraImage_normal.reset();
    m_liveCameraImage_highlight.reset();
}

void LQThemeImageCenter::resetRedPacketImage()
{
    m_activityRedPackets.reset();
}

void LQThemeImageCenter::reset()
{
    // This empties only the optional fields; the colour and the two flags lie outside them and are
    // cleared one by one.
    setDefaultImage();
    m_tabBarColor = QColor();
    m_isTabBarCenterImageOn = false;
    m_isTabBarOnTheme = false;
}
