#include "students/DataFiles.h"

#include <QDir>

namespace vb {

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QByteArray LeftAligned(const QByteArray& text, int width) {
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

Result<QByteArray> ReadOpenFile(FileHandle& file, const QString& path) {
    const qint64 size = file.size();
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    if (!file.seek(0))
        return Failure{QStringLiteral("Could not read %1: %2").arg(ShownPath(path), file.error())};
    while (done < size) {
        const qint64 n = file.read(out.data() + done, size - done);
        if (n < 0)
            return Failure{
                QStringLiteral("Could not read %1: %2").arg(ShownPath(path), file.error())};
        if (n == 0)
            break;
        done += n;
    }
    out.resize(done);
    return out;
}

Result<std::unique_ptr<FileHandle>> OpenDataFile(FileSystem& fs, const QString& path,
                                                 bool needWrite) {
    const bool existed = fs.exists(path);
    auto file = fs.open(path, OpenMode::ReadWrite);
    if (!file && existed && !needWrite)
        file = fs.open(path, OpenMode::Read);
    if (!file)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(ShownPath(path), file.error())};
    return file;
}

} // namespace vb
