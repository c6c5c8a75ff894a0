#include "platform/sys/TextFile.h"

#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys {

namespace {

// Windows-1252 in 0x80..0x9F; the five unassigned codes map to the C1
// controls of the same number, as Windows does.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromCp1252(const QByteArray& bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes.at(i));
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return s;
}

// How many line ends the bytes hold (CR LF counts once).
qsizetype CountLineEnds(const QByteArray& data)
{
    const char* p = data.constData();
    const qsizetype n = data.size();
    qsizetype ends = 0;
    for (qsizetype i = 0; i < n; ++i)
        ends += p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'));
    return ends;
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

// The flushes and the removal every writer of the user's files goes through:
// a copy is flushed before a rename gives it its place, and only then is a
// source or a backup removed.
namespace detail {

std::function<void(DiskStep step, const QString& path)> DiskStepForTesting;

bool FlushFile(int fd, const QString& path)
{
    int flushed;
    do
        flushed = ::fsync(fd);
    while (flushed != 0 && errno == EINTR);
    if (flushed != 0)
        return false;
    if (DiskStepForTesting)
        DiskStepForTesting(DiskStep::FileFlushed, path);
    return true;
}

std::function<int(const QString& folder)> FolderFlushFaultForTesting;

namespace {

// fsync of the open folder, or the failure a test puts in its place.
int SyncFolder(int fd, const QString& folder)
{
    if (FolderFlushFaultForTesting) {
        if (const int fault = FolderFlushFaultForTesting(folder)) {
            errno = fault;
            return -1;
        }
    }
    return ::fsync(fd);
}

} // namespace

int FlushFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flushed;
    do
        flushed = SyncFolder(fd, folder);
    while (flushed != 0 && errno == EINTR);
    int error = flushed == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems refuse to flush a folder; their entries go with the data.
    if (error == EINVAL || error == ENOTSUP)
        error = 0;
    if (error != 0)
        return error;
    if (DiskStepForTesting)
        DiskStepForTesting(DiskStep::FolderFlushed, folder);
    return 0;
}

std::function<int(const QString& path)> RemoveFaultForTesting;

int RemoveFile(const QString& path)
{
    if (RemoveFaultForTesting) {
        if (const int fault = RemoveFaultForTesting(path))
            return fault;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno;
    if (DiskStepForTesting)
        DiskStepForTesting(DiskStep::FileRemoved, path);
    return 0;
}

} // namespace detail

QString OneLine(const QString& text, QChar lineMark)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            result.append(c);
        } else if (lineMark.isNull()) {
            result.append(u' ');
        } else {
            result.append(lineMark);
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        }
    }
    return result;
}

QString StoredText(QStringView text)
{
    if (text.size() <= MaxStoredTextLength)
        return text.toString();
    qsizetype keep = MaxStoredTextLength;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep).toString();
}

QString DecodeTextLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return FromCp1252(bytes);
}

namespace {

// A text file opened for reading. Only a regular file of a sane size is
// read: a folder, a pipe or a device could block or never end, a huge file
// could not be held. The file is opened without waiting and checked as
// opened; `failure` holds the system's number of what failed, 0 when open.
struct OpenedTextFile {
    explicit OpenedTextFile(const QString& path)
    {
        const QByteArray encoded = QFile::encodeName(path);
        if (path.isEmpty() || encoded.contains('\0')) {
            failure = ENOENT;
            return;
        }
        fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            failure = errno;
        else if (S_ISDIR(st.st_mode))
            failure = EISDIR;
        else if (!S_ISREG(st.st_mode))
            failure = EINVAL;
        else if (st.st_size > MaxTextFileSize)
            failure = EFBIG;
        size = st.st_size;
    }
    ~OpenedTextFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenedTextFile(const OpenedTextFile&) = delete;
    OpenedTextFile& operator=(const OpenedTextFile&) = delete;

    // Up to `bytes` bytes into `into`; 0 at the file's end, -1 on an error.
    ssize_t Read(char* into, qsizetype bytes) const
    {
        for (;;) {
            const ssize_t n = ::read(fd, into, size_t(bytes));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    int fd = -1;
    int failure = 0;
    qint64 size = 0;
};

// Runs `read` (which returns 0 or the system's number of what failed) on
// the text file at path opened under the checks; what failed, a lack of
// memory too, is described in error.
template <typename Read>
bool ReadChecked(const QString& path, QString* error, Read&& read)
{
    const OpenedTextFile file(path);
    int failure = file.failure;
    if (failure == 0) {
        try {
            failure = read(file);
        } catch (const std::bad_alloc&) {
            failure = ENOMEM;
        }
    }
    if (failure != 0 && error)
        *error = ErrorText(failure);
    return failure == 0;
}

} // namespace

bool ReadTextFile(const QString& path, QByteArray* data, QString* error)
{
    return ReadChecked(path, error, [data](const OpenedTextFile& file) {
        // As much as the file holds, and one byte more to see whether it grew
        // since it was checked (then on, up to the largest size read).
        QByteArray read(qsizetype(file.size) + 1, Qt::Uninitialized);
        qsizetype have = 0;
        for (;;) {
            if (have == read.size()) {
                if (have > MaxTextFileSize)
                    return EFBIG;
                read.resize(qsizetype(std::min<qint64>(MaxTextFileSize + 1, qint64(have) * 2 + 4096)));
            }
            const ssize_t n = file.Read(read.data() + have, read.size() - have);
            if (n < 0)
                return EIO;
            if (n == 0)
                break;
            have += n;
        }
        read.truncate(have);
        if (data)
            *data = std::move(read);
        return 0;
    });
}

bool ReadTextFileInPieces(const QString& path, const std::function<void(QByteArrayView piece)>& piece,
                          QString* error)
{
    return ReadChecked(path, error, [&piece](const OpenedTextFile& file) {
        std::vector<char> buffer(64 * 1024);
        qsizetype have = 0; // bytes in the buffer not yet handed on
        qint64 read = 0;
        for (;;) {
            if (have == qsizetype(buffer.size())) // a line longer than the buffer
                buffer.resize(buffer.size() * 2);
            const ssize_t n = file.Read(buffer.data() + have, qsizetype(buffer.size()) - have);
            if (n < 0)
                return EIO;
            if (n == 0)
                break;
            read += n;
            if (read > MaxTextFileSize)
                return EFBIG;
            have += n;
            // Whole lines: up to the last LF, or else up to a CR with a byte
            // behind it (no LF can follow it then).
            const char* const start = buffer.data();
            const char* end = static_cast<const char*>(::memrchr(start, '\n', size_t(have)));
            if (!end && have > 1)
                end = static_cast<const char*>(::memrchr(start, '\r', size_t(have - 1)));
            if (!end)
                continue;
            const qsizetype whole = end - start + 1;
            piece(QByteArrayView(start, whole));
            std::memmove(buffer.data(), buffer.data() + whole, size_t(have - whole));
            have -= whole;
        }
        if (have > 0)
            piece(QByteArrayView(buffer.data(), have));
        return 0;
    });
}

bool ReadTextLines(const QString& path, QStringList* lines, QString* error)
{
    QByteArray data;
    if (!ReadTextFile(path, &data, error))
        return false;
    if (CountLineEnds(data) > MaxTextFileLines) {
        if (error)
            *error = ErrorText(EFBIG);
        return false;
    }
    try {
        QStringList result = SplitTextLines(std::move(data));
        if (lines)
            *lines = std::move(result);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = ErrorText(ENOMEM);
        return false;
    }
    return true;
}

QStringList SplitTextLines(QByteArray data)
{
    QStringList result;
    ForEachTextLine(data, [&](QByteArrayView line) { result.append(DecodeTextLine(line.toByteArray())); });
    return result;
}

bool WriteTextLines(const QString& path, const QStringList& lines, const QString& lineEnd, QString* error)
{
    const QByteArray end = lineEnd.toUtf8();
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += end;
    }
    return WriteFileAtomically(path, data, error);
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    const int code = ReplaceFile(path, data);
    if (code != 0 && error)
        *error = ErrorText(code);
    return code == 0;
}

int ReplaceFile(const QString& path, const QByteArray& data, const ReplaceOptions& options)
{
    return ReplaceFile(
        path, [&](const ByteSink& sink) { return sink(data.constData(), data.size()); }, options);
}

int ReplaceFile(const QString& path, const std::function<bool(const ByteSink&)>& write,
                const ReplaceOptions& options)
{
    if (path.isEmpty())
        return ENOENT;
    // A link is replaced at its target, so the link itself stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.symLinkTarget();
        if (target.isEmpty())
            return ENOENT;
    }
    const QByteArray targetName = QFile::encodeName(target);

    // Permissions of the file being replaced; a new file gets the usual ones.
    mode_t mode = 0666;
    struct stat st {};
    bool existed = ::stat(targetName.constData(), &st) == 0;
    if (existed) {
        if (!S_ISREG(st.st_mode))
            return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    QByteArray tmpName;
    int fd = -1;
    if (options.fixedTempName) {
        tmpName = targetName + ".tmp";
        fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } else {
        tmpName = ReplaceTemporaryTemplate(targetName);
        fd = OpenOwnTemporary(tmpName);
    }
    if (fd < 0)
        return errno;
    int code = 0;
    auto step = [&code](bool ok) {
        if (!ok && code == 0)
            code = errno ? errno : EIO;
        return ok;
    };
    errno = 0;
    bool written = true;
    const bool produced = write([&](const char* data, qsizetype size) {
        written = written && WriteAll(fd, data, size);
        return written;
    });
    bool ok = step(written) && (produced || step(false));
    ok = ok && step(::fchmod(fd, mode) == 0);
    ok = ok && step(detail::FlushFile(fd, target));
    // The temporary file stays held until it has its place.
    const int hold = ::dup(fd);
    ok = step(::close(fd) == 0) && ok;
    if (ok && options.beforeRename)
        options.beforeRename();
    ok = ok && step(::rename(tmpName.constData(), targetName.constData()) == 0);
    if (!ok)
        ::unlink(tmpName.constData());
    if (hold >= 0)
        ::close(hold);
    if (!ok)
        return code;
    // Make the rename itself durable; until it is, the write has not succeeded.
    return detail::FlushFolder(QFileInfo(target).absolutePath());
}

// ------------------------------------------------------------ temporary names

namespace {

// The short forms (".korvi-save-XXXXXX" while a file is replaced,
// ".korvi-copy-XXXXXX" while one is copied) fit beside a file of any name;
// "<file>.tmp-XXXXXX" is what earlier versions wrote while replacing.
const QString kSaveStem = QStringLiteral(".korvi-save-");
const QString kCopyStem = QStringLiteral(".korvi-copy-");
const QString kReplaceMark = QStringLiteral(".tmp-");
constexpr qsizetype kRandomLength = 6; // what mkostemp puts for "XXXXXX"

bool IsRandomSuffix(QStringView suffix)
{
    if (suffix.size() != kRandomLength)
        return false;
    for (const QChar c : suffix) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

bool HasStem(const QString& name, const QString& stem)
{
    return name.startsWith(stem) && IsRandomSuffix(QStringView(name).mid(stem.size()));
}

} // namespace

QByteArray ReplaceTemporaryTemplate(const QByteArray& targetPath)
{
    return QFile::encodeName(QFileInfo(QFile::decodeName(targetPath)).absolutePath() + QLatin1Char('/') +
                             kSaveStem) +
           QByteArray(kRandomLength, 'X');
}

QString CopyTemporaryTemplate(const QString& folder)
{
    return folder + QLatin1Char('/') + kCopyStem + QString(kRandomLength, QLatin1Char('X'));
}

int OpenOwnTemporary(QByteArray& nameTemplate)
{
    const int fd = ::mkostemp(nameTemplate.data(), O_CLOEXEC);
    // Held while it is written: a cleanup leaves it alone.
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    return fd;
}

bool IsOwnTemporaryName(const QString& name)
{
    if (HasStem(name, kSaveStem) || HasStem(name, kCopyStem))
        return true;
    const qsizetype mark = name.size() - kRandomLength - kReplaceMark.size();
    return mark >= 1 && QStringView(name).mid(mark, kReplaceMark.size()) == kReplaceMark &&
           IsRandomSuffix(QStringView(name).mid(mark + kReplaceMark.size()));
}

bool IsOwnTemporaryNameOf(const QString& name, const QString& fileName)
{
    if (HasStem(name, kSaveStem))
        return true;
    return !fileName.isEmpty() && name.size() == fileName.size() + kReplaceMark.size() + kRandomLength &&
           name.startsWith(fileName + kReplaceMark) && IsOwnTemporaryName(name);
}

bool RemoveLeftoverTemporary(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A writer at work holds its file; one that ended without renaming it
    // holds nothing any more.
    const bool unused = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = unused && ::unlink(encoded.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace sys
