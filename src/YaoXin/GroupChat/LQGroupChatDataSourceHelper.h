#pragma once

#include "LQGroupChatModel.h"

#include <memory>
#include <vector>

// The rows of a group chat, in the order they were added.
class LQGroupChatDataSourceHelper
{
public:
    static constexpr qreal kModelHeight = 44;

    // Keeps the message; a null one is left out.
    void addModel(std::shared_ptr<LQGroupChatModel> model);
    // Null outside the rows.
    std::shared_ptr<LQGroupChatModel> modelAtIndex(int index) const;
    qreal heightForModel(const LQGroupChatModel &) const { return kModelHeight; }
    int numberOfData() const { return int(m_dataSource.size()); }
    const std::vector<std::shared_ptr<LQGroupChatModel>> &dataSource() const
    {
        return m_dataSource;
    }

private:
    std::vector<std::shared_ptr<LQGroupChatModel>> m_dataSource;
};
