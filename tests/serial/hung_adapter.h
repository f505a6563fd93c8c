/* Controls of the hung adapter the test executable plays (hung_adapter.c). One at a time. */
#ifndef HUNG_ADAPTER_H
#define HUNG_ADAPTER_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every descriptor on this character device acts hung from now on, with nothing queued; 0 for none. */
void hung_adapter_set(dev_t device);
/* Copies what the adapter took and still holds; returns how many bytes that is. */
size_t hung_adapter_held(char *out, size_t size);
/* The adapter comes back: what it held is gone from its queue and the device acts as itself. */
void hung_adapter_recover(void);
/* How many times a program asked for the adapter's output queue since it hung. */
unsigned hung_adapter_queue_checks(void);

#ifdef __cplusplus
}

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>
#include <sys/stat.h>

// The adapter behind the terminal at path hangs for as long as this object lives.
class HungAdapter
{
public:
    explicit HungAdapter(const QString &path)
    {
        struct stat info{};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
            throw std::runtime_error("no terminal to hang");
        hung_adapter_set(info.st_rdev);
    }
    ~HungAdapter() { hung_adapter_recover(); }
    HungAdapter(const HungAdapter &) = delete;
    HungAdapter &operator=(const HungAdapter &) = delete;

    // What would still go out, should the adapter come back.
    QByteArray held() const
    {
        QByteArray bytes(1 << 16, Qt::Uninitialized);
        bytes.truncate(qsizetype(hung_adapter_held(bytes.data(), size_t(bytes.size()))));
        return bytes;
    }
    unsigned queueChecks() const { return hung_adapter_queue_checks(); }
    void recover() { hung_adapter_recover(); }
};
#endif

#endif
