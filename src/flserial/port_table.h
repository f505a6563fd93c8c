/* The table of ports behind the handles. Every access holds fl_table_lock. */
#ifndef FLSERIAL_PORT_TABLE_H
#define FLSERIAL_PORT_TABLE_H

#include "flserial.h"

#include <limits.h>
#include <pthread.h>
#include <stdatomic.h>

enum fl_slot_state {
    FL_SLOT_FREE,
    FL_SLOT_OPEN,
    FL_SLOT_FAILED, /* keeps the reason of a failed open until the caller closes the handle */
    FL_SLOT_CLOSING /* the last share is draining the line; not found, not reused */
};

struct fl_reader {
    pthread_t thread;
    int wake[2];
    int running;
};

struct fl_port {
    enum fl_slot_state state;
    int status;
    int fd;
    int shares;
    int write_stall_ms;
    char path[PATH_MAX];
    struct fl_reader reader;
    _Atomic(fl_callback) callback;
};

extern pthread_mutex_t fl_table_lock;

/* NULL when the handle lies outside the table. */
struct fl_port *fl_slot(int handle);
/* The handle of the open port with this canonical path, or -1. */
int fl_find_open(const char *path);
/* A free handle, or -1 when every one is taken. */
int fl_take_free(void);
void fl_release(struct fl_port *port);

#endif
