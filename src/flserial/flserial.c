#include "flserial.h"

#include "line.h"
#include "port_table.h"
#include "reader.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>

int fl_init(int revision)
{
    /* The table is ready from load time; every revision of the interface is served alike. */
    (void)revision;
    return 0;
}

static int open_shared(int handle, int baud)
{
    struct fl_port *port = fl_slot(handle);
    if (fl_line_set_baud(port->fd, baud) != FL_STATUS_OK)
        return -1;
    ++port->shares;
    return handle;
}

int fl_open(int handle, const char *name, int baud)
{
    /* A port is found again by its path, whatever handle the caller held before. */
    (void)handle;
    char path[PATH_MAX];
    int status = FL_STATUS_OK;
    if (!name || !realpath(name, path))
        status = name && (errno == ENOENT || errno == ENOTDIR) ? FL_STATUS_NO_SUCH_PORT : FL_STATUS_FAILED;

    pthread_mutex_lock(&fl_table_lock);
    if (status == FL_STATUS_OK) {
        const int shared = fl_find_open(path);
        if (shared >= 0) {
            const int result = open_shared(shared, baud);
            if (result >= 0) {
                pthread_mutex_unlock(&fl_table_lock);
                return result;
            }
            status = FL_STATUS_FAILED;
        }
    }
    const int result = fl_take_free();
    if (result >= 0) {
        struct fl_port *port = fl_slot(result);
        int fd = -1;
        if (status == FL_STATUS_OK)
            status = fl_line_open(path, baud, &fd);
        if (status == FL_STATUS_OK) {
            port->state = FL_SLOT_OPEN;
            port->fd = fd;
            port->shares = 1;
            memcpy(port->path, path, sizeof path);
        } else {
            port->state = FL_SLOT_FAILED;
            port->status = status;
        }
    }
    pthread_mutex_unlock(&fl_table_lock);
    return result;
}

static int control(struct fl_port *port, int32_t code, int value)
{
    if (code == FL_CTRL_STATUS) {
        if (!port || port->state == FL_SLOT_FREE || port->state == FL_SLOT_CLOSING)
            return FL_STATUS_BAD_HANDLE;
        return port->state == FL_SLOT_FAILED ? port->status : FL_STATUS_OK;
    }
    const int open = port && port->state == FL_SLOT_OPEN;
    if (code == FL_CTRL_IS_OPEN)
        return open;
    if (!open)
        return -1;
    switch (code) {
    case FL_CTRL_WRITE_STALL_MS:
        if (value < 0)
            return -1;
        port->write_stall_ms = value;
        return 0;
    default:
        return fl_line_apply(port->fd, code, value);
    }
}

/* Waits outside the table lock: an adapter that holds on to its bytes holds up no other port. The
 * share taken for the wait keeps the descriptor open should the caller's own close come first. */
static int drain(int handle)
{
    pthread_mutex_lock(&fl_table_lock);
    struct fl_port *port = fl_slot(handle);
    if (!port || port->state != FL_SLOT_OPEN) {
        pthread_mutex_unlock(&fl_table_lock);
        return -1;
    }
    ++port->shares;
    const int fd = port->fd;
    const int limit_ms = port->write_stall_ms;
    pthread_mutex_unlock(&fl_table_lock);

    const int drained = fl_line_drain(fd, limit_ms);
    fl_close(handle);
    return drained;
}

int fl_ctrl(int handle, int32_t code, int value)
{
    if (code == FL_CTRL_DRAIN)
        return drain(handle);
    pthread_mutex_lock(&fl_table_lock);
    const int result = control(fl_slot(handle), code, value);
    pthread_mutex_unlock(&fl_table_lock);
    return result;
}

int fl_write(int handle, int length, const char *data)
{
    pthread_mutex_lock(&fl_table_lock);
    const struct fl_port *port = fl_slot(handle);
    int result = 0; /* every failure is 0: callers take any other result for bytes on the line */
    if (port && port->state == FL_SLOT_OPEN && length > 0 && data)
        result = fl_line_write(port->fd, data, length, port->write_stall_ms);
    pthread_mutex_unlock(&fl_table_lock);
    return result;
}

int fl_close(int handle)
{
    pthread_mutex_lock(&fl_table_lock);
    struct fl_port *port = fl_slot(handle);
    if (!port || port->state == FL_SLOT_FREE || port->state == FL_SLOT_CLOSING) {
        pthread_mutex_unlock(&fl_table_lock);
        return -1;
    }
    if (port->state == FL_SLOT_FAILED || --port->shares > 0) {
        if (port->state == FL_SLOT_FAILED)
            fl_release(port);
        pthread_mutex_unlock(&fl_table_lock);
        return 0;
    }
    /* The last share: stop the reader and drain outside the lock, the slot stays taken meanwhile. */
    port->state = FL_SLOT_CLOSING;
    atomic_store(&port->callback, NULL);
    struct fl_reader reader = port->reader;
    const int fd = port->fd;
    const int drain_limit_ms = port->write_stall_ms;
    pthread_mutex_unlock(&fl_table_lock);

    fl_reader_stop(&reader);
    fl_line_close(fd, drain_limit_ms);

    pthread_mutex_lock(&fl_table_lock);
    fl_release(port);
    pthread_mutex_unlock(&fl_table_lock);
    return 0;
}

int fl_set_callback(int handle, fl_callback callback)
{
    pthread_mutex_lock(&fl_table_lock);
    struct fl_port *port = fl_slot(handle);
    int result = -1;
    if (port && port->state == FL_SLOT_OPEN) {
        atomic_store(&port->callback, callback);
        result = callback && !port->reader.running ? fl_reader_start(port, handle) : 0;
    }
    pthread_mutex_unlock(&fl_table_lock);
    return result;
}
