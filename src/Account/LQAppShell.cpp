/*
 * Keeps the registered shell's pointer and answers with an idle shell while none is set.
 */
#include "LQAppShell.h"

namespace {

LQAppShell *&registered()
{
    static LQAppShell *shell = nullptr;
    return shell;
}

} // namespace

LQAppShell &LQAppShell::shared()
{
    static LQAppShell idle;
    return registered() ? *registered() : idle;
}

void LQAppShell::setShared(LQAppShell *shell)
{
    registered() = shell;
}
