/* A serial adapter that hung after the open, seen from the program: its driver takes every byte
 * written and never sends one, so its output queue stays full until someone discards it.
 *
 * No pseudo-terminal can show this (it has no output queue of its own: what the slave takes is
 * already with the master), so the test executable stands in for the kernel's side of one
 * terminal. It defines the calls the native library makes on a line; the dynamic linker binds the
 * library's references to these, as the executable comes first in the lookup order. Every other
 * descriptor goes on to the real calls. */
#define _GNU_SOURCE
#include "hung_adapter.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#define HELD_SIZE 65536

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static atomic_ulong hung_device; /* 0: none */
static char held[HELD_SIZE];
static size_t held_size;
static atomic_uint queue_checks;

static void *next(const char *name)
{
    void *address = dlsym(RTLD_NEXT, name);
    if (!address)
        _exit(97); /* nothing to forward to: the process cannot go on writing */
    return address;
}

static int is_hung(int fd)
{
    const unsigned long device = atomic_load(&hung_device);
    struct stat info;
    return device != 0 && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device;
}

void hung_adapter_set(dev_t device)
{
    pthread_mutex_lock(&lock);
    held_size = 0;
    atomic_store(&queue_checks, 0);
    atomic_store(&hung_device, (unsigned long)device);
    pthread_mutex_unlock(&lock);
}

size_t hung_adapter_held(char *out, size_t size)
{
    pthread_mutex_lock(&lock);
    const size_t count = held_size < size ? held_size : size;
    memcpy(out, held, count);
    pthread_mutex_unlock(&lock);
    return count;
}

void hung_adapter_recover(void)
{
    pthread_mutex_lock(&lock);
    held_size = 0;
    atomic_store(&hung_device, 0);
    pthread_mutex_unlock(&lock);
}

unsigned hung_adapter_queue_checks(void) { return atomic_load(&queue_checks); }

ssize_t write(int fd, const void *data, size_t size)
{
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = next("write");
    if (!is_hung(fd))
        return real(fd, data, size);
    pthread_mutex_lock(&lock);
    const size_t room = HELD_SIZE - held_size;
    const size_t taken = size < room ? size : room;
    memcpy(held + held_size, data, taken);
    held_size += taken;
    pthread_mutex_unlock(&lock);
    if (taken == 0) {
        errno = EAGAIN;
        return -1;
    }
    return (ssize_t)taken;
}

int ioctl(int fd, unsigned long request, ...)
{
    static int (*real)(int, unsigned long, ...);
    if (!real)
        real = next("ioctl");
    va_list args;
    va_start(args, request);
    void *argument = va_arg(args, void *);
    va_end(args);
    if (request == TIOCOUTQ && is_hung(fd)) {
        pthread_mutex_lock(&lock);
        *(int *)argument = (int)held_size;
        pthread_mutex_unlock(&lock);
        atomic_fetch_add(&queue_checks, 1);
        return 0;
    }
    return real(fd, request, argument);
}

int tcdrain(int fd)
{
    static int (*real)(int);
    if (!real)
        real = next("tcdrain");
    if (!is_hung(fd))
        return real(fd);
    pthread_mutex_lock(&lock);
    const size_t queued = held_size;
    pthread_mutex_unlock(&lock);
    if (queued == 0)
        return 0;
    /* The kernel would wait for ever; a signal is what ends such a wait. */
    errno = EINTR;
    return -1;
}

int tcflush(int fd, int queue)
{
    static int (*real)(int, int);
    if (!real)
        real = next("tcflush");
    if (is_hung(fd) && (queue == TCOFLUSH || queue == TCIOFLUSH)) {
        pthread_mutex_lock(&lock);
        held_size = 0;
        pthread_mutex_unlock(&lock);
    }
    return real(fd, queue);
}
