#include "line.h"

#include "flserial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static speed_t speed_for(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

static int open_failure_status(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FL_STATUS_NO_SUCH_PORT;
    case ENXIO:
    case ENODEV:
        return FL_STATUS_NOT_A_PORT;
    case EBUSY: /* another process set TIOCEXCL */
        return FL_STATUS_BUSY;
    default:
        return FL_STATUS_FAILED;
    }
}

int fl_line_set_baud(int fd, int baud)
{
    const speed_t speed = speed_for(baud);
    struct termios tio;
    if (speed == 0 || tcgetattr(fd, &tio) != 0)
        return FL_STATUS_FAILED;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 || tcsetattr(fd, TCSANOW, &tio) != 0)
        return FL_STATUS_FAILED;
    return FL_STATUS_OK;
}

static int set_raw(int fd)
{
    struct termios tio;
    if (tcgetattr(fd, &tio) != 0)
        return -1;
    cfmakeraw(&tio); /* the machines get the bytes as written: no CR/LF translation, no echo */
    tio.c_cflag |= CLOCAL | CREAD;
    /* Our close must not drop DTR and RTS: a controller that takes their fall for a reset would
     * restart at every launch. */
    tio.c_cflag &= ~(tcflag_t)HUPCL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio);
}

int fl_line_open(const char *path, int baud, int *fd_out)
{
    if (speed_for(baud) == 0)
        return FL_STATUS_FAILED;
    /* Non-blocking so that a line without carrier neither hangs the open nor a full write. */
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return open_failure_status(errno);
    int status = FL_STATUS_OK;
    if (!isatty(fd)) {
        status = FL_STATUS_NOT_A_PORT;
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        /* The lock is what stops root, whom TIOCEXCL lets through. */
        status = errno == EWOULDBLOCK ? FL_STATUS_BUSY : FL_STATUS_FAILED;
    } else if (ioctl(fd, TIOCEXCL) != 0) {
        status = FL_STATUS_FAILED;
    } else if (set_raw(fd) != 0 || fl_line_set_baud(fd, baud) != FL_STATUS_OK) {
        ioctl(fd, TIOCNXCL); /* the flag outlives our descriptor while others hold the terminal */
        status = FL_STATUS_FAILED;
    }
    if (status != FL_STATUS_OK) {
        close(fd);
        return status;
    }
    *fd_out = fd;
    return FL_STATUS_OK;
}

int fl_line_apply(int fd, int code, int value)
{
    struct termios tio;
    if (value != 0 || tcgetattr(fd, &tio) != 0)
        return -1;
    switch (code) {
    case FL_CTRL_BYTE_SIZE:
        tio.c_cflag = (tio.c_cflag & ~(tcflag_t)CSIZE) | CS8;
        break;
    case FL_CTRL_PARITY:
        tio.c_cflag &= ~(tcflag_t)(PARENB | PARODD);
        tio.c_iflag &= ~(tcflag_t)(INPCK | ISTRIP);
        break;
    case FL_CTRL_STOP_BITS:
        tio.c_cflag &= ~(tcflag_t)CSTOPB;
        break;
    case FL_CTRL_FLOW_CONTROL:
        tio.c_cflag &= ~(tcflag_t)CRTSCTS;
        tio.c_iflag &= ~(tcflag_t)(IXON | IXOFF | IXANY);
        break;
    default:
        return -1;
    }
    return tcsetattr(fd, TCSANOW, &tio) == 0 ? 0 : -1;
}

static long long now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* Waits up to stall_ms for the line to take bytes again. Returns 1 when it will. */
static int wait_writable(int fd, int stall_ms)
{
    const long long deadline = now_ms() + stall_ms;
    for (;;) {
        struct pollfd pfd = {.fd = fd, .events = POLLOUT, .revents = 0};
        const int ready = poll(&pfd, 1, stall_ms);
        if (ready < 0 && errno == EINTR) {
            const long long left = deadline - now_ms();
            stall_ms = left > 0 ? (int)left : 0;
            continue;
        }
        return ready > 0 && !(pfd.revents & (POLLERR | POLLHUP | POLLNVAL));
    }
}

int fl_line_write(int fd, const char *data, int length, int stall_ms)
{
    int written = 0;
    while (written < length) {
        const ssize_t n = write(fd, data + written, (size_t)(length - written));
        if (n > 0) {
            written += (int)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || !wait_writable(fd, stall_ms)) {
            /* A value cut short must not go out later, in front of the next launch's value. */
            tcflush(fd, TCOFLUSH);
            return 0;
        }
    }
    return length;
}

static int wait_for_drain(int fd, int limit_ms)
{
    /* tcdrain has no time limit, and a line held up by the device would hold us with it: wait for
     * the driver's queue with a deadline, then let tcdrain see the last bytes out of the chip. */
    const long long deadline = now_ms() + limit_ms;
    for (;;) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0)
            return -1;
        if (queued <= 0)
            return tcdrain(fd) == 0 ? 0 : -1;
        if (now_ms() >= deadline)
            return -1;
        poll(NULL, 0, 2);
    }
}

int fl_line_drain(int fd, int limit_ms)
{
    if (wait_for_drain(fd, limit_ms) == 0)
        return 0;
    /* A caller told that the bytes did not leave takes the machine for not started: they must not
     * leave later either, when a hung adapter comes back or at the kernel's own wait in close(). */
    tcflush(fd, TCOFLUSH);
    return -1;
}

void fl_line_close(int fd, int limit_ms)
{
    fl_line_drain(fd, limit_ms);
    ioctl(fd, TIOCNXCL);
    close(fd); /* also drops the flock */
}
