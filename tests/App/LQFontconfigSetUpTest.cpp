/*
 * Holds the configuration read by LQFontconfigSetUp against the one fontconfig loads itself. Where
 * readSystemConfig returns one, it must agree in files, folders, caches, number of fonts and the
 * files picked for sample patterns; for some configurations it must return null instead. The
 * helpers turn fontconfig's lists and matches into Qt values that can be compared, and
 * ConfigFileVariable points FONTCONFIG_FILE at a written file for one case at a time.
 */
#include "LQFontconfigSetUp.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Lets a unique_ptr own the configuration. The deleter is not run for null, so a refused
// configuration can be held in the same type.
struct ConfigRelease {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigRelease>;

// Takes over the list and ends it, so a list can be passed just once. The strings are copied
// before that. As a set the result ignores order and repeats.
QSet<QByteArray> strings(FcStrList *list)
{
    QSet<QByteArray> all;
    while (FcChar8 *each = FcStrListNext(list))
        all.insert(reinterpret_cast<const char *>(each));
    FcStrListDone(list);
    return all;
}

// The file fontconfig picks for a pattern under a configuration's rules.
QByteArray bestFile(FcConfig *config, const char *pattern)
{
    FcPattern *asked = FcNameParse(reinterpret_cast<const FcChar8 *>(pattern));
    // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
    // rules first, then the defaults for what is still unset.
    FcConfigSubstitute(config, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result = FcResultNoMatch;
    FcPattern *best = FcFontMatch(config, asked, &result);
    FcPatternDestroy(asked);
    QByteArray file;
    FcChar8 *path = nullptr;
    // The path points into the matched pattern, so it is copied before that pattern is destroyed.
    // With no match the result stays empty.
    if (best && FcPatternGetString(best, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char *>(path);
    if (best)
        FcPatternDestroy(best);
    return file;
}

// FONTCONFIG_FILE set for one test, as it stood after.
class ConfigFileVariable
{
public:
    explicit ConfigFileVariable(const QByteArray &path)
        : m_before(qgetenv("FONTCONFIG_FILE"))
        , m_wasSet(qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
    {
        qputenv("FONTCONFIG_FILE", path);
    }
    ~ConfigFileVariable()
    {
        if (m_wasSet)
            qputenv("FONTCONFIG_FILE", m_before);
        else
            qunsetenv("FONTCONFIG_FILE");
    }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ConfigFileVariable(const ConfigFileVariable &) = delete;
    ConfigFileVariable &operator=(const ConfigFileVariable &) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace

TEST(LQFontconfigSetUpTest, TheSystemConfigAppliesWhatFcInitWouldApply)
{
    const Config ours(LQFontconfigSetUp::readSystemConfig());
    const Config fcInits(FcInitLoadConfigAndFonts());
    // Fontconfig takes a null handle to mean the current configuration, so without these two
    // checks the comparisons could quietly be about another one.
    ASSERT_TRUE(ours);
    ASSERT_TRUE(fcInits);

    EXPECT_EQ(strings(FcConfigGetConfigFiles(ours.get())),
        strings(FcConfigGetConfigFiles(fcInits.get())));
    EXPECT_EQ(
        strings(FcConfigGetFontDirs(ours.get())), strings(FcConfigGetFontDirs(fcInits.get())));
    EXPECT_EQ(
        strings(FcConfigGetCacheDirs(ours.get())), strings(FcConfigGetCacheDirs(fcInits.get())));
    const FcFontSet *ourFonts = FcConfigGetFonts(ours.get(), FcSetSystem);
    const FcFontSet *fcInitsFonts = FcConfigGetFonts(fcInits.get(), FcSetSystem);
    ASSERT_TRUE(ourFonts && fcInitsFonts);
    EXPECT_EQ(ourFonts->nfont, fcInitsFonts->nfont);
    // Aliases, language and weight rules pick the same files.
    for (const char *pattern : { "sans-serif:lang=zh-cn", "serif", "monospace:weight=bold",
             "Helvetica", "sans-serif:lang=ar" })
        EXPECT_EQ(bestFile(ours.get(), pattern), bestFile(fcInits.get(), pattern)) << pattern;
}

TEST(LQFontconfigSetUpTest, AConfigFcInitWouldPatchOrReplaceIsLeftToIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir(QStringLiteral("fonts"));
    // Writes a configuration with one font folder plus the given body. The file is closed when the
    // lambda returns, so its text is on disk before fontconfig reads it.
    const auto writeConfig = [&folder](const char *name, const QByteArray &body) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>"
            + folder.filePath("fonts").toUtf8() + "</dir>\n" + body + "</fontconfig>\n");
        return path.toUtf8();
    };
    const QByteArray withCache = writeConfig("cached.conf",
        "<cachedir>" + folder.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n");
    // Differs from the first file in the missing cachedir alone, so that element decides between
    // the two outcomes.
    const QByteArray withoutCache = writeConfig("uncached.conf", QByteArray());

    const struct {
        QByteArray file;
        bool read;
    } cases[] = {
        { withCache, true },
        { withoutCache, false },
        { folder.filePath(QStringLiteral("missing.conf")).toUtf8(), false },
    };
    for (const auto &each : cases) {
        // Declared before the configuration, so the variable is set when the file is read and put
        // back at the end of each round, after the configuration is gone.
        const ConfigFileVariable variable(each.file);
        const Config config(LQFontconfigSetUp::readSystemConfig());
        EXPECT_EQ(config != nullptr, each.read) << each.file.constData();
        // The folder shows that the configuration came from the file just written and not from the
        // machine's own.
        if (config)
            EXPECT_TRUE(strings(FcConfigGetFontDirs(config.get()))
                            .contains(folder.filePath(QStringLiteral("fonts")).toUtf8()));
    }
}
