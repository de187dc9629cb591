/*
 * Keeps the installed chat gift request in a function-local static, empty until install() fills
 * it; a later install() replaces it.
 */
#include "LQGiftChatRequest.h"

namespace
{

std::shared_ptr<LQGiftChatRequest> &current()
{
    static std::shared_ptr<LQGiftChatRequest> request;
    return request;
}

} // namespace

void LQGiftChatRequest::install(std::shared_ptr<LQGiftChatRequest> request)
{
    current() = std::move(request);
}

std::shared_ptr<LQGiftChatRequest> LQGiftChatRequest::installed()
{
    return current();
}
