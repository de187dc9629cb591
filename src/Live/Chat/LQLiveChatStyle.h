#pragma once

#include "LQChatLineBound.h"

#include <QColor>
#include <QPointF>

// Sizes, colours and times the live chat's pieces share.
namespace LQLiveChatStyle
{
constexpr qreal kFontSize = 16;
inline const QColor kShadowColor { 0, 0, 0, 204 };
constexpr QPointF kShadowOffset { 0.8, 0.8 };
constexpr qreal kShadowBlur = 1.5;
constexpr qreal kNewerIconSide = 16.2;
constexpr qreal kNewerIconBaseline = -2;
constexpr qreal kLevelIconWidth = 18;
constexpr int kBulletLevel = 3; // the user level from which paid bullets are offered

constexpr qreal kTextWidthShare = 0.85; // of the screen width
constexpr qreal kTextWidthInset = 40;
constexpr qreal kHeightBound = 10000;
constexpr qreal kDefaultHeight = 36;
constexpr qreal kRowMargin = 8;
constexpr qreal kContentX = 20;
constexpr qreal kContentY = 4;

constexpr qint64 kBatchMs = 500;
constexpr int kLineCap = 300;
constexpr int kTopSlack = 10;
// No line is kept behind this many newer ones, whatever the reader does.
constexpr int kMostLinesKept = kLineCap + kTopSlack;
// A batch of this many lines or fewer, and of this many characters in all
// (a busy room brings about ten short lines each half second), is laid out on
// the main thread, in about half a millisecond: handing it to the parse
// queue's worker and back costs more than the layout. A larger burst, or a
// few long lines, goes to the worker, so that frames keep coming meanwhile.
constexpr int kMostLinesRenderedOnMain = 16;
constexpr int kMostCharactersRenderedOnMain = 1024;
// The newest lines keep the layouts they were measured with, for the rows
// that show them next: more lines than a screen of the list shows.
constexpr int kNewestLayoutsKept = 16;
// The service refuses longer lines; received ones get the same bound.
constexpr int kLineMaxLength = LQChatLineBound::kMaxLength;
constexpr qint64 kReplaceReloadMs = 150;
constexpr qint64 kReplaceScrollMs = 100;
constexpr double kFadeSec = 0.15;
constexpr double kScrollSec = 0.25;
constexpr qint64 kResumeFollowingMs = 2000;
constexpr qint64 kBatchInsertScrollMs = 350;
} // namespace LQLiveChatStyle
