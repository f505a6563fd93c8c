/* One serial line on a file descriptor: open with its locks, settings, writes, close. */
#ifndef FLSERIAL_LINE_H
#define FLSERIAL_LINE_H

/* Opens, locks and sets the line raw at baud. Returns an fl_status; *fd is set only on FL_STATUS_OK. */
int fl_line_open(const char *path, int baud, int *fd);
/* Changes the baud rate of an open line. Returns an fl_status. */
int fl_line_set_baud(int fd, int baud);
/* Applies one fl_ctrl setting code. Returns 0, or -1 for a failure or a value we do not offer. */
int fl_line_apply(int fd, int code, int value);
/* Writes every byte, waiting up to stall_ms each time the line is full. Returns length, or 0 after
 * discarding what did not go out. */
int fl_line_write(int fd, const char *data, int length, int stall_ms);
/* Waits at most limit_ms until every written byte has left. Returns 0, or -1 after discarding what
 * had not. */
int fl_line_drain(int fd, int limit_ms);
/* Drains within limit_ms, discards the rest, gives the port back to other processes and closes it. */
void fl_line_close(int fd, int limit_ms);

#endif
