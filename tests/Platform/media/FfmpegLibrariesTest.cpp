#include "FfmpegLibraries.h"
#include "StreamPlayer.h"

#include "TestSupport.h"

#include <cstdio>
#include <cstdlib>

using media::FfmpegLibraries;
using FfmpegLibrary = FfmpegLibraries::Library;

// Each check runs in a fresh copy of this program ("threadsafe" death tests
// start one), where no other test has used FFmpeg yet.
TEST(FfmpegLibraries, OpenedByTheFirstCallThatNeedsThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool atStart = FfmpegLibraries::isLoaded(FfmpegLibrary::AvUtil);
            const QString version = media::StreamPlayer::version();
            const bool utilAfter = FfmpegLibraries::isLoaded(FfmpegLibrary::AvUtil);
            const bool formatAfter = FfmpegLibraries::isLoaded(FfmpegLibrary::AvFormat);
            std::fprintf(stderr, "at start %d, version '%s', avutil %d, avformat %d\n", atStart,
                qPrintable(version), utilAfter, formatAfter);
            std::_Exit(!atStart && !version.isEmpty() && utilAfter && !formatAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FfmpegLibraries, AMissingFunctionStopsWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(FfmpegLibraries::symbol(FfmpegLibrary::AvCodec, "lq_no_such_function"),
        "cannot load FFmpeg's lq_no_such_function");
}
