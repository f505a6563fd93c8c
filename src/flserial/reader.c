#include "reader.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

struct reader_args {
    int fd;
    int wake;
    unsigned int handle;
    _Atomic(fl_callback) *callback;
};

static void *read_loop(void *raw)
{
    struct reader_args args = *(struct reader_args *)raw;
    free(raw);
    char buffer[256];
    for (;;) {
        struct pollfd fds[2] = {{.fd = args.fd, .events = POLLIN, .revents = 0},
                                {.fd = args.wake, .events = POLLIN, .revents = 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(args.fd, buffer, sizeof buffer);
            if (n > 0) {
                const fl_callback callback = atomic_load(args.callback);
                if (callback)
                    callback(args.handle, (unsigned int)n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            break;
        }
        /* Hang-up or error without data: the line is gone, polling it again would spin. */
        break;
    }
    return NULL;
}

/* pipe2 is missing on macOS: close-on-exec is set right after. A script started in between would
 * only inherit a wake-up pipe, never a port. */
static int wake_pipe(int fds[2])
{
    if (pipe(fds) != 0)
        return -1;
    for (int i = 0; i < 2; ++i) {
        if (fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
            close(fds[0]);
            close(fds[1]);
            return -1;
        }
    }
    return 0;
}

int fl_reader_start(struct fl_port *port, int handle)
{
    struct reader_args *args = malloc(sizeof *args);
    if (!args)
        return -1;
    if (wake_pipe(port->reader.wake) != 0) {
        free(args);
        return -1;
    }
    args->fd = port->fd;
    args->wake = port->reader.wake[0];
    args->handle = (unsigned int)handle;
    args->callback = &port->callback;
    if (pthread_create(&port->reader.thread, NULL, read_loop, args) != 0) {
        free(args);
        close(port->reader.wake[0]);
        close(port->reader.wake[1]);
        return -1;
    }
    port->reader.running = 1;
    return 0;
}

void fl_reader_stop(struct fl_reader *reader)
{
    if (!reader->running)
        return;
    const char stop = 1;
    while (write(reader->wake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    pthread_join(reader->thread, NULL);
    close(reader->wake[0]);
    close(reader->wake[1]);
    reader->running = 0;
}
