#include "LQFontconfigSetUp.h"

namespace
{

bool namesCacheFolder(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    if (!folders)
        return false;
    const bool named = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return named;
}

} // namespace

FcConfig *LQFontconfigSetUp::readSystemConfig()
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoad(config, nullptr, FcTrue) || !namesCacheFolder(config)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

void LQFontconfigSetUp::run()
{
    FcConfig *config = readSystemConfig();
    if (!config || !FcConfigSetCurrent(config))
        FcInit();
    // The process's configuration holds its own reference.
    if (config)
        FcConfigDestroy(config);
}
