/* The native serial library of the console: a C interface over POSIX termios.
 * Loaded at run time from "flserial.framework/flserial" beside the executable. */
#ifndef FLSERIAL_H
#define FLSERIAL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FL_API __attribute__((visibility("default")))

/* Handles index a fixed table; a caller may rely on them staying below this bound. */
#define FL_MAX_PORTS 128

/* Results of fl_ctrl(handle, FL_CTRL_STATUS, ...). 0 means no error. */
enum fl_status {
    FL_STATUS_OK = 0,
    FL_STATUS_NO_SUCH_PORT = 1, /* nothing at that path */
    FL_STATUS_BUSY = 2,         /* another process holds the port */
    FL_STATUS_NOT_A_PORT = 3,   /* the path exists but no serial line answers behind it */
    FL_STATUS_FAILED = 4,       /* the system refused the open or the line settings */
    FL_STATUS_BAD_HANDLE = 5    /* the handle names no port, for example when the table was full */
};

enum fl_ctrl_code {
    FL_CTRL_STATUS = 0,
    FL_CTRL_IS_OPEN = 1,
    FL_CTRL_BYTE_SIZE = 10,    /* value 0: 8 data bits */
    FL_CTRL_PARITY = 11,       /* value 0: no parity */
    FL_CTRL_STOP_BITS = 16,    /* value 0: 1 stop bit */
    FL_CTRL_FLOW_CONTROL = 19, /* value 0: no flow control */
    /* Waits, at most the stall limit, until every written byte has left the line: 0 when they did,
     * -1 when some had not, which are then discarded and never go out. Holds up no other port. */
    FL_CTRL_DRAIN = 20,
    FL_CTRL_WRITE_STALL_MS = 21 /* how long fl_write waits for a full line, and a close for a drain */
};

/* How long, by default, fl_write waits for a full line to take bytes again before it gives up, and
 * fl_close waits for the line to drain. */
#define FL_DEFAULT_WRITE_STALL_MS 5000

/* Called from the library's reader thread: the port's handle and the number of bytes received. */
typedef void (*fl_callback)(unsigned int handle, unsigned int count);

/* Prepares the library; safe to call any number of times. Returns 0. */
FL_API int fl_init(int revision);
/* Opens a port, or shares the handle of the same port already open here. Returns the handle, or -1
 * when no handle is free. A failed open still returns a handle whose FL_CTRL_STATUS says why; close it. */
FL_API int fl_open(int handle, const char *port, int baud);
/* Queries or sets the line (codes above). Settings return 0 on success, -1 on failure. */
FL_API int fl_ctrl(int handle, int32_t code, int value);
/* Writes every byte, waiting at most the stall limit each time the line is full. Returns length
 * when the line took every byte and 0 for every failure (no such handle, a failed open, a line
 * error, a line that stayed full); what did not go out is discarded, never sent behind a later
 * write. Taken is not sent: an adapter may hold the bytes and never send them. A caller that must
 * know they left (a started machine) asks FL_CTRL_DRAIN before it closes. */
FL_API int fl_write(int handle, int length, const char *data);
/* Gives up one share of the handle; the last one waits at most the stall limit for the line to
 * drain, discards what is left and closes the port. The modem control lines (DTR, RTS) stay as they
 * are: the library clears HUPCL at open, since some controllers restart when those lines drop. */
FL_API int fl_close(int handle);
/* Reports received bytes through callback from a reader thread; NULL stops the reports. */
FL_API int fl_set_callback(int handle, fl_callback callback);

#ifdef __cplusplus
}
#endif

#endif
