#include "port_table.h"

#include <string.h>

pthread_mutex_t fl_table_lock = PTHREAD_MUTEX_INITIALIZER;

static struct fl_port table[FL_MAX_PORTS];

struct fl_port *fl_slot(int handle)
{
    if (handle < 0 || handle >= FL_MAX_PORTS)
        return NULL;
    return &table[handle];
}

int fl_find_open(const char *path)
{
    for (int i = 0; i < FL_MAX_PORTS; ++i) {
        if (table[i].state == FL_SLOT_OPEN && strcmp(table[i].path, path) == 0)
            return i;
    }
    return -1;
}

int fl_take_free(void)
{
    for (int i = 0; i < FL_MAX_PORTS; ++i) {
        if (table[i].state == FL_SLOT_FREE) {
            fl_release(&table[i]);
            return i;
        }
    }
    return -1;
}

void fl_release(struct fl_port *port)
{
    port->state = FL_SLOT_FREE;
    port->status = FL_STATUS_OK;
    port->fd = -1;
    port->shares = 0;
    port->write_stall_ms = FL_DEFAULT_WRITE_STALL_MS;
    port->path[0] = '\0';
    port->reader.running = 0;
    atomic_store(&port->callback, NULL);
}
