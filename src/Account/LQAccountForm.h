#pragma once

#include <QColor>
#include <QString>

#include <memory>

class LQButton;
class LQTextField;

namespace ui
{
class TextFieldDelegate;
class View;
} // namespace ui

// What the account screens share: their colours, their fields, the busy
// state of a request and the eye that shows or hides a password.
namespace LQAccountForm
{

inline const QColor kTextColor(0x21, 0x22, 0x23);
inline const QColor kHintColor(0x9B, 0x9B, 0x9B);
inline const QColor kLineColor(0xE5, 0xE5, 0xE5);
inline const QColor kCountingColor(0xDD, 0xDD, 0xDD);
constexpr qreal kSideMargin = 25;
constexpr qreal kFieldHeight = 50;
constexpr qreal kFieldGap = 12;

// A bordered, rounded single-line field in the page, limited to maxLength
// GB18030 bytes (0: no limit).
std::shared_ptr<LQTextField> addField(
    ui::View &page, const QString &placeholder, int maxLength, ui::TextFieldDelegate *delegate);
// The orange button of a form's main action.
std::shared_ptr<LQButton> addMainButton(ui::View &page, const QString &title);
// A request under way: the button takes no touches and an overlay covers the page.
void setBusy(LQButton &button, ui::View &page, bool busy);
// Flips the field's secure entry and shows the matching eye on the button.
void flipVisibility(LQTextField &field, LQButton &eye);
// An eye button (tagged) as the field's right view, showing the hidden state.
std::shared_ptr<LQButton> addEye(LQTextField &field, int tag);
// The text with spaces and tabs cut from both ends.
QString trimmedBlanks(const QString &text);
// The service agreement page on the web pages server.
QString agreementAddress();

} // namespace LQAccountForm
