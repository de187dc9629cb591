#pragma once

#include <fontconfig/fontconfig.h>

// fontconfig's set-up for the process, as FcInit does it but for one step:
// FcInit also reads every file of fontconfig's template folder (some forty
// files, a third of its time here) only so that tools can list them; none of
// their rules is applied. The start page's titles wait for this set-up.
class LQFontconfigSetUp
{
public:
    // The system's configuration with its fonts, read as FcInit reads it
    // (FONTCONFIG_FILE included) without the template folder; null where
    // FcInit would not take it as it stands: no configuration to read, or one
    // that names no cache folder.
    static FcConfig *readSystemConfig();

    // Makes that configuration the process's, or leaves the set-up to FcInit
    // where there is none.
    static void run();
};
