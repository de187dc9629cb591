/*
 * Checks, creates, copies, moves, deletes, hashes and appends to files, reporting failure through
 * the return value and, in some cases, a log line. The creating calls build on each other: a file
 * needs its parent folder first, and writing needs the file. Copy and move share one routine that
 * clears the destination before the transfer. Creation and deletion are judged by looking at the
 * disk afterwards, not by the result of the call that did the work.
 */
#include "LQFileHelper.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool LQFileHelper::isExistFileAtPath(const QString &path)
{
    if (path.isEmpty()) {
        LQLog(QStringLiteral("--->判断文件是否存在错误，filePath文件路径为空"));
        return false;
    }
    return QFileInfo::exists(path);
}

QString LQFileHelper::createDirectoryAtPath(const QString &path, bool isDir)
{
    if (path.isEmpty()) {
        LQLog(QStringLiteral("--->创建目录错误，path路径为空"));
        return {};
    }
    // For a file path the parent is taken: "/d/voice/a.amr" with isDir false gives "/d/voice".
    const QString folder = isDir ? path : QFileInfo(path).path();
    if (!QFileInfo::exists(folder))
        platform::PrivateFiles::makeFolder(folder);
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString LQFileHelper::createFileAtPath(const QString &path)
{
    if (createDirectoryAtPath(path, false).isEmpty())
        return {};
    // An existing file keeps its content; a new one is created empty with kFileMode.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, platform::PrivateFiles::kFileMode);
    }
    return QFileInfo::exists(path) ? path : QString();
}

bool LQFileHelper::deleteFileAtPath(const QString &path)
{
    if (path.isEmpty()) {
        LQLog(QStringLiteral("--->删除文件错误，filePath文件路径为空"));
        return false;
    }
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone needs the second test to be removed
    // rather than taken for absent.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link to a folder is removed as a link; recursing into it would empty the folder it points
    // to.
    const bool removed
        = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        LQLog(QStringLiteral("-->删除文件错误:%1").arg(path));
    return !QFileInfo::exists(path);
}

bool LQFileHelper::transferFile(
    const QString &srcPath, const QString &dstPath, const QString &verb, bool move)
{
    if (srcPath.isEmpty() || dstPath.isEmpty()) {
        LQLog(QStringLiteral("--->%1文件错误，srcPath或dstPath路径为空").arg(verb));
        return false;
    }
    if (!QFileInfo::exists(srcPath))
        return false;
    // Qt's rename and copy refuse an existing destination, so it goes first. The source was
    // checked before this, so a missing source leaves the destination untouched.
    deleteFileAtPath(dstPath);
    createDirectoryAtPath(dstPath, false);
    QFile source(srcPath);
    if (!(move ? source.rename(dstPath) : source.copy(dstPath))) {
        LQLog(QStringLiteral("-->%1文件错误:%2").arg(verb, source.errorString()));
        return false;
    }
    return true;
}

bool LQFileHelper::copyFileAtPath(const QString &srcPath, const QString &dstPath)
{
    return transferFile(srcPath, dstPath, QStringLiteral("拷贝"), false);
}

bool LQFileHelper::moveFileAtPath(const QString &srcPath, const QString &dstPath)
{
    return transferFile(srcPath, dstPath, QStringLiteral("移动"), true);
}

QString LQFileHelper::getFileMD5WithPath(const QString &path)
{
    if (path.isEmpty()) {
        LQLog(QStringLiteral("--->获取文件md5值错误，filePath文件路径为空"));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The hash reads the file itself, and a read error gives an empty answer instead of the digest
    // of a partial file.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool LQFileHelper::checkFileWithMd5(const QString &md5, const QString &filePath)
{
    if (md5.isEmpty() || filePath.isEmpty()) {
        LQLog(QStringLiteral("--->根据Md5校验文件失败, checkMd5或filePath参数为空"));
        return false;
    }
    const QString actual = getFileMD5WithPath(filePath);
    // The comparison is case-sensitive and the computed digest is lower case, so md5 must be lower
    // case to match.
    return !actual.isEmpty() && actual == md5;
}

void LQFileHelper::writeDataToFile(const QByteArray &data, const QString &filePath)
{
    if (data.isEmpty() || filePath.isEmpty()) {
        LQLog(QStringLiteral("--->写入Data数据到文件失败, fileData或filePath为空"));
        return;
    }
    // Creating first gives a new file its mode; the append then adds to what is there, so writing
    // "ab" and then "cd" leaves "abcd".
    if (createFileAtPath(filePath).isEmpty())
        return;
    QFile file(filePath);
    if (file.open(QIODevice::Append))
        file.write(data);
}

QString LQFileHelper::defaultFileName(const QString &fileName)
{
    // Names come from messages: one plain component, or nothing.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains('/') || fileName.contains(QChar(0))) {
        LQLog(QStringLiteral("--->语音文件名不可用: %1").arg(fileName));
        return {};
    }
    const QString folder = platform::Settings::shared().dataDir() + QStringLiteral("/voice");
    platform::PrivateFiles::makeFolder(folder);
    return folder + '/' + fileName;
}
