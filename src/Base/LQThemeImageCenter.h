#pragma once

#include "Image.h"
#include "LQAnimatedImage.h"

#include <QColor>
#include <QList>

#include <functional>
#include <optional>

// Single images of the themable chrome: getter, setter, default picture.
#define LQ_THEME_IMAGES(X)                                                                         \
    X(tabBarLeftImage_normal, setTabBarLeftImage_normal, "TabBar_YaoXin_normal")                   \
    X(tabBarLeftImage_highlight, setTabBarLeftImage_highlight, "TabBar_YaoXin_HL")                 \
    X(tabBarRightImage_normal, setTabBarRightImage_normal, "TabBar_YaoYou_normal")                 \
    X(tabBarRightImage_highlight, setTabBarRightImage_highlight, "TabBar_YaoYou_HL")               \
    X(searchImage_normal, setSearchImage_normal, "VevOzev_search_icon_normal")                     \
    X(searchImage_highlight, setSearchImage_highlight, "VevOzev_search_icon_selected")             \
    X(liveMessageImage_normal, setLiveMessageImage_normal, "live_chat_icon_message")               \
    X(liveMessageImage_highlight, setLiveMessageImage_highlight, "live_chat_icon_message")         \
    X(liveShareImage_normal, setLiveShareImage_normal, "live_chat_icon_share")                     \
    X(liveShareImage_highlight, setLiveShareImage_highlight, "live_chat_icon_share")               \
    X(liveCameraImage_normal, setLiveCameraImage_normal, "live_chat_icon_camera")                  \
    X(liveCameraImage_highlight, setLiveCameraImage_highlight, "live_chat_icon_camera")

// The one place that names the pictures of the themable chrome (tab bar,
// search button, live chat tools, bubbles, red-packet frames). A field
// holds a theme picture once one is set; otherwise its getter loads the
// built-in default, keeps it and answers it. No theme is downloaded in this
// version, so the defaults are what every screen shows.
class LQThemeImageCenter
{
public:
    static LQThemeImageCenter &sharedCenter();

#define LQ_THEME_IMAGE_ACCESSORS(getter, setter, defaultName)                                      \
    ui::Image getter();                                                                            \
    void setter(const ui::Image &image);
    LQ_THEME_IMAGES(LQ_THEME_IMAGE_ACCESSORS)
#undef LQ_THEME_IMAGE_ACCESSORS

    // The centre tab's pictures; loading a default turns isTabBarCenterImageOn off.
    ui::Image tabBarCenterImage_normal();
    void setTabBarCenterImage_normal(const ui::Image &image);
    ui::Image tabBarCenterImage_highlight();
    void setTabBarCenterImage_highlight(const ui::Image &image);

    LQAnimatedImage liveGiftImage_normal();
    void setLiveGiftImage_normal(const LQAnimatedImage &image);
    LQAnimatedImage liveGiftImage_highlight();
    void setLiveGiftImage_highlight(const LQAnimatedImage &image);

    QList<ui::Image> bubbles_normal();
    void setBubbles_normal(const QList<ui::Image> &images);
    QList<ui::Image> bubbles_special();
    void setBubbles_special(const QList<ui::Image> &images);
    QList<ui::Image> activityRedPackets();
    void setActivityRedPackets(const QList<ui::Image> &images);

    // No default: stays invalid until a theme sets it.
    QColor tabBarColor() const
    {
        return m_tabBarColor;
    }
    void setTabBarColor(const QColor &color)
    {
        m_tabBarColor = color;
    }
    bool isTabBarCenterImageOn() const
    {
        return m_isTabBarCenterImageOn;
    }
    void setIsTabBarCenterImageOn(bool on)
    {
        m_isTabBarCenterImageOn = on;
    }
    bool isTabBarOnTheme() const
    {
        return m_isTabBarOnTheme;
    }
    void setIsTabBarOnTheme(bool on)
    {
        m_isTabBarOnTheme = on;
    }

    // The theme download and check: nothing is downloaded in this version,
    // and neither callback is called.
    void getUpdateThemeButtonImageWithSuccess(
        const std::function<void()> &success, const std::function<void()> &failure);
    void checkThemeImage();

    // Empties every group, so the next reads give the defaults.
    void setDefaultImage();
    void resetSearchImage();
    void resetTabBarImage();
    void resetBubblesImage();
    void resetLiveChatToolImage();
    void resetRedPacketImage();
    // Back to a fresh centre (tests).
    void reset();

private:
    LQThemeImageCenter() = default;
    ui::Image centerImage(std::optional<ui::Image> &field, const char *defaultName);
    static LQAnimatedImage defaultGiftAnimation();

#define LQ_THEME_IMAGE_MEMBER(getter, setter, defaultName) std::optional<ui::Image> m_##getter;
    LQ_THEME_IMAGES(LQ_THEME_IMAGE_MEMBER)
#undef LQ_THEME_IMAGE_MEMBER
    std::optional<ui::Image> m_tabBarCenterImage_normal;
    std::optional<ui::Image> m_tabBarCenterImage_highlight;
    std::optional<LQAnimatedImage> m_liveGiftImage_normal;
    std::optional<LQAnimatedImage> m_liveGiftImage_highlight;
    std::optional<QList<ui::Image>> m_bubbles_normal;
    std::optional<QList<ui::Image>> m_bubbles_special;
    std::optional<QList<ui::Image>> m_activityRedPackets;
    QColor m_tabBarColor;
    bool m_isTabBarCenterImageOn = false;
    bool m_isTabBarOnTheme = false;
};
