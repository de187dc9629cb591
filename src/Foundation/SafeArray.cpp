/*
 * Writes the one log line for each kind of refusal that the list templates in the header make;
 * being compiled here, these functions spare that header the include of Log.h.
 */
#include "SafeArray.h"

#include "Log.h"

void SafeArray::logOutOfRange()
{
    LQLog(QStringLiteral("NSArray Swizzling Method:数组越界"));
}

void SafeArray::logAddAbsent()
{
    LQLog(QStringLiteral("添加数组元素失败，元素为空"));
}

void SafeArray::logInsertOutOfRange()
{
    LQLog(QStringLiteral("NSMutableArray 方法 insertObject:atIndex: 下标越界"));
}

void SafeArray::logInsertAbsent()
{
    LQLog(QStringLiteral("NSMutableArray 方法 insertObject:atIndex: 元素为空"));
}

void SafeArray::logReplaceOutOfRange()
{
    LQLog(QStringLiteral("NSMutableArray 方法 replaceObjectAtIndex:withObject: 下标越界"));
}

void SafeArray::logReplaceAbsent()
{
    LQLog(QStringLiteral("NSMutableArray 方法 replaceObjectAtIndex:withObject: 元素为空"));
}
