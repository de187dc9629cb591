/*
 * Loads pictures for buttons from relative keys. The short overloads fill in the normal state or
 * an empty placeholder and end in the overload that takes a state, which turns the key into an
 * address and hands it to WebImageLoading.
 */
#include "LQButtonWebImage.h"

#include "Button.h"
#include "LQImageAddress.h"
#include "WebImageLoading.h"

void LQButtonWebImage::setWebImageWithSubURLString(
    ui::Button &button, const QString &key, const ui::Image &placeholder)
{
    setWebImageWithSubURLString(button, key, ui::Control::Normal, placeholder);
}

void LQButtonWebImage::setWebImageWithSubURLString(
    ui::Button &button, const QString &key, unsigned controlState, const ui::Image &placeholder)
{
    // An empty key gives an empty URL, and the load is still requested with it, together with the
    // placeholder.
    ui::WebImageLoading::setImage(button, controlState,
        { .url = LQImageAddress::urlWithSubURLString(key), .placeholder = placeholder });
}

void LQButtonWebImage::setWebBackgroundImageWithSubURLString(ui::Button &button, const QString &key)
{
    // The null image means that no placeholder is supplied.
    setWebBackgroundImageWithSubURLString(button, key, ui::Control::Normal, ui::Image());
}

void LQButtonWebImage::setWebBackgroundImageWithSubURLString(
    ui::Button &button, const QString &key, const ui::Image &placeholder)
{
    setWebBackgroundImageWithSubURLString(button, key, ui::Control::Normal, placeholder);
}

void LQButtonWebImage::setWebBackgroundImageWithSubURLString(
    ui::Button &button, const QString &key, unsigned controlState, const ui::Image &placeholder)
{
    ui::WebImageLoading::setBackgroundImage(button, controlState,
        { .url = LQImageAddress::urlWithSubURLString(key), .placeholder = placeholder });
}
