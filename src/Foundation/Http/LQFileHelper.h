#pragma once

#include <QByteArray>
#include <QString>

// Synchronous file operations on absolute paths. An empty path is refused with
// a log line and a false / empty answer.
class LQFileHelper
{
public:
    static bool isExistFileAtPath(const QString &path);
    // The folder (the path itself when isDir, else its parent), created with
    // every missing parent; empty when it does not exist afterwards.
    static QString createDirectoryAtPath(const QString &path, bool isDir);
    static QString createDirectoryAtPath(const QString &path)
    {
        return createDirectoryAtPath(path, true);
    }
    static QString createFileAtPath(const QString &path);
    // True when nothing is at the path afterwards.
    static bool deleteFileAtPath(const QString &path);
    static bool copyFileAtPath(const QString &srcPath, const QString &dstPath);
    static bool moveFileAtPath(const QString &srcPath, const QString &dstPath);
    // 32 lower-case hexadecimal digits; empty when the file cannot be read.
    static QString getFileMD5WithPath(const QString &path);
    static bool checkFileWithMd5(const QString &md5, const QString &filePath);
    static void writeDataToFile(const QByteArray &data, const QString &filePath);
    // <data folder>/voice/<fileName>; the folder is created when missing.
    static QString defaultFileName(const QString &fileName);

private:
    static bool transferFile(
        const QString &srcPath, const QString &dstPath, const QString &verb, bool move);
};
