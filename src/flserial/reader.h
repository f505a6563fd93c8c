/* The thread that reports received bytes of one port through its callback. */
#ifndef FLSERIAL_READER_H
#define FLSERIAL_READER_H

#include "port_table.h"

/* Starts reading the port's line. Returns 0, or -1 when no thread could be started. */
int fl_reader_start(struct fl_port *port, int handle);
/* Stops and joins the thread; call without holding fl_table_lock, the callback may need it. */
void fl_reader_stop(struct fl_reader *reader);

#endif
