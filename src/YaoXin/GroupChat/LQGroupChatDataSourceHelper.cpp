/*
 * Appends messages to a vector and reads them back by row; as null is refused, a null result means
 * a bad index.
 */
#include "LQGroupChatDataSourceHelper.h"

void LQGroupChatDataSourceHelper::addModel(std::shared_ptr<LQGroupChatModel> model)
{
    if (model)
        m_dataSource.push_back(std::move(model));
}

std::shared_ptr<LQGroupChatModel> LQGroupChatDataSourceHelper::modelAtIndex(int index) const
{
    if (index < 0 || index >= numberOfData())
        return nullptr;
    return m_dataSource[size_t(index)];
}
