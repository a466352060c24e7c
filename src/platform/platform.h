// platform.h -- everything korva asks of the operating system. One implementation
// file per system (platform_posix.cpp on Linux, platform_win32.cpp on Windows, with
// their _posix/_win32 companions); game code includes only this header.
#pragma once
#include <stddef.h>

// Crash hooks. Called first thing in main: installs the fault handlers (segfault, bus
// error, arithmetic and illegal instruction write "crash.log"; abort appends to it).
// On Windows the unhandled-exception filter takes the faults, and the console is set
// to UTF-8 output here too.
void sys_install_crash_handlers(void);

//
// platform_crash.cpp -- the step marker the crash log names, and its hex formatter
//
void setstep(const char *s);                // the current start-up or menu step
void cathex(char *buf, int *len, unsigned long long v); // v in hex onto buf, no allocation
void catstr(char *buf, int *len, const char *s);       // s onto buf, no allocation
void catdec(char *buf, int *len, unsigned v);          // v in decimal onto buf
int  abort_text(char *buf);                 // "ABORT step=<g_step>\r\n" into 2048 bytes; its length

extern char g_step[96];                     // last start-up or menu step

// Full path of the running executable (main, models folder search). 0 on failure.
int  sys_exe_path(char *out, int size);
// Current working directory with a trailing '/'. 0 on failure.
int  sys_cwd(char *out, int size);
// 1 when the path exists (file or folder).
int  sys_path_exists(const char *path);
int  sys_is_dir(const char *path);

// Directory listing sorted by name (model scanning). Calls fn for every entry except
// "." and "..", with its name and whether it is a folder. Returns the entries seen,
// -1 when the folder cannot be read.
typedef void (*sys_dir_fn)(const char *name, int isDir, void *user);
int  sys_list_dir(const char *dir, sys_dir_fn fn, void *user);

// Shared libraries (the plug-in): load by path, look up an export. NULL on failure.
void *sys_lib_open(const char *path);
void *sys_lib_sym(void *lib, const char *name);
void  sys_lib_close(void *lib);             // a plug-in refused after loading
const char *sys_lib_ext(void);              // ".so" or ".dll": the plug-in's file name

// Monotonic seconds since some fixed point (tests and tools; the game uses GLFW's timer).
double sys_seconds(void);
// Processor time the whole process (every thread) has used, s: the main menu's pace.
double sys_cpu_seconds(void);
// The value of an environment variable, NULL when it is not set (the test switches).
const char *sys_env(const char *name);

// Small files. Writes the bytes to a temporary file beside path, flushes it to the
// disk and renames it over path, so path always holds either the old or the new
// content. 1 on success; 0 leaves path as it was (an existing path that may not be
// written is refused).
int  sys_write_file_atomic(const char *path, const void *data, size_t n);
// Removes the temporary files sys_write_file_atomic left beside path when a save was
// killed half way (regular files named path.XXXXXX, untouched for a minute); nothing
// else. Called once at start-up for each file the game writes. Returns how many went.
int  sys_remove_stale_temps(const char *path);

// Reading a file by name never blocks and reads nothing but a regular file: the file
// is opened without blocking (a FIFO or device named like a settings file is refused,
// not waited on), then checked. sys_open_regular gives the open descriptor and the
// size, or -1 for anything absent, unreadable, not a regular file or over maxBytes.
int  sys_open_regular(const char *path, long maxBytes, long *size);
// The small files the game reads by name ("levels.cfg", "savegame.cfg", "sound.cfg",
// "gfx.cfg", "shipfix.cfg"): at most cap bytes of a regular file of at most
// SMALL_FILE_MAX bytes. Returns the bytes read, -1 when the file is to be treated as
// missing. Every small-file reader uses this.
#define SMALL_FILE_MAX 65536
int  sys_read_small_file(const char *path, void *buf, int cap);
// One decimal integer, alone in the text apart from surrounding white space, within
// the range of int: 1 and *v set; anything else (no digits, "1e5", "4294967297", a
// trailing word) is 0 and *v untouched.
int  sys_parse_int(const char *text, int *v);

// Streams (the battle recorder): a new file written in pieces. sys_stream_create makes
// path anew (an existing path is never overwritten: 0 there) and gives a handle, -1 on
// failure; writes give 1 when every byte went; close gives 1 when all reached the file.
int  sys_stream_create(const char *path);
int  sys_stream_write(int h, const void *data, size_t n);
int  sys_stream_close(int h);
// A folder, made when missing; 1 when it exists afterwards as a folder.
int  sys_make_dir(const char *path);
// The whole regular file at path into buf: its size, -1 when it is missing, unreadable
// or not a regular file, -2 when it holds more than cap bytes (nothing is read then).
long sys_read_file(const char *path, void *buf, long cap);
// The system's short name ("posix", "win32"): recordings of one never play on another.
const char *sys_name(void);
// Local date and time now: year, month 1..12, day, hour, minute, second.
void sys_local_time(int out[6]);

// UDP sockets (the LAN link, net_link.cpp). A socket is a small non-negative handle,
// -1 for none. Addresses are IPv4 in host byte order, ports plain numbers. Nothing
// here blocks once the socket is non-blocking.
int  sys_net_start(void);                   // the socket library, before the first socket; 1 ready
void sys_net_stop(void);                    // after the last socket is closed
int  sys_udp_open(void);                    // IPv4 UDP socket, -1 on failure
int  sys_udp_nonblock(int s);               // sends never wait; 1 done
int  sys_udp_bind_any(int s, int port);     // any local address; 0 when the port is taken or refused
int  sys_udp_broadcast(int s);              // allow sends to 255.255.255.255; 1 done
int  sys_udp_send(int s, unsigned addr, int port, const void *buf, int len); // bytes sent, -1
// One waiting datagram into buf, never waiting (the link's poll, once a frame): its full
// length (more than cap when it was cut), -1 when none waits; *addr and *port say who sent it.
int  sys_udp_recv(int s, void *buf, int cap, unsigned *addr, int *port);
void sys_udp_close(int s);
int  sys_ipv4_parse(const char *text, unsigned *addr); // dotted quad "a.b.c.d"; 1 when it is one
const char *sys_net_error(void);            // the last socket call's failure, as text
int  sys_host_name(char *out, int cap);     // this machine's name (a hosted room's); 1 done
